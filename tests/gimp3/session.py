# A long session: 100 calls of plug-in-texloom and Heal Selection on a 512 x 512 layer in one
# GIMP, with GIMP's resident size read every ten calls. The undo history is cleared before each
# reading, so that what it rightly keeps does not count; after the first thirty calls GIMP may
# not grow by more than 4 MB, so that a leak of some 60 KB a call shows.
CALLS = 100
GROWTH_LIMIT_KB = 4096


def host_rss_kb():
    with open('/proc/%d/status' % os.getppid()) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


with open('/proc/%d/comm' % os.getppid()) as comm:
    check(comm.read().startswith('gimp'), "the parent process is GIMP's")
image, layer = new_image(512, 512, seed=31)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 240, 240, 24, 24)
readings, failures = [], 0
for i in range(1, CALLS + 1):
    if i % 2:
        status, message, _ = call('plug-in-texloom', image=image, drawables=[layer],
                                  neighbourhood=16, trys=50)
    else:
        status, message, _ = call('plug-in-texloom-heal-selection', image=image,
                                  drawables=[layer], sampling_width=20)
    failures += status != SUCCESS
    if i % 10 == 0:
        image.undo_disable()
        image.undo_enable()
        readings.append(host_rss_kb())
check_equal('every call succeeds', 0, failures)
report("GIMP's resident size every ten calls (KB): %r" % readings)
settled, final = readings[2], readings[-1]
check(final - settled < GROWTH_LIMIT_KB,
      'GIMP does not keep growing: from %d KB after 30 calls to %d KB after %d' % (settled, final,
                                                                                 CALLS))
check_equal('images', [image.get_id()], image_ids())
delete_images(image)
