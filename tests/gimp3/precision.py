# Every precision: on a 16-bit integer and a 32-bit float image, every fully selected pixel the
# pixel method fills (a heal or the engine) is an exact copy of a pixel of the source (byte for
# byte, at the image's own precision); the patch method's filled pixels are their sources with
# the tone correction added at the image's precision, not through 8 bits; every other pixel is
# unchanged, and a partly selected pixel is blended with its source at full precision.
import struct

PRECISIONS = [
    ('16-bit integer', Gimp.Precision.U16_NON_LINEAR),
    ('32-bit float', Gimp.Precision.FLOAT_LINEAR),
]
WIDTH, HEIGHT = 40, 30
HOLE = (12, 9, 10, 8)


def inside(x, y, rect):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def check_exact_fill(name, layer, before, filled):
    """filled(x, y): whether the call fills that pixel."""
    size = bpp(layer)
    after = pixels(layer)
    originals = set(before[i:i + size] for i in range(0, len(before), size))
    wrong_fill = wrong_rest = changed = 0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = (y * WIDTH + x) * size
            pixel = after[i:i + size]
            if filled(x, y):
                changed += pixel != before[i:i + size]
                wrong_fill += pixel not in originals
            else:
                wrong_rest += pixel != before[i:i + size]
    check_equal(name + ': filled pixels that are no source pixel', 0, wrong_fill)
    check_equal(name + ': pixels outside the selection changed', 0, wrong_rest)
    check(changed > 0, name + ': the selection was filled')


def perceptual(layer):
    """The layer's colour in the engine's encoding, as floats."""
    data = pixels(layer, fmt="R'G'B' float")
    return struct.unpack('<%df' % (len(data) // 4), data)


def check_corrected_fill(name, image, layer, filled, procedure, settings):
    """The call on the image, whose pixels 8 bits hold exactly, and on an 8-bit copy of it: the
    same fill, every other pixel unchanged, the image's filled pixels within rounding of the
    8-bit result and most of their channels between its levels: the correction was added at
    the image's precision, not through 8 bits."""
    eight = image.duplicate()
    eight.convert_precision(Gimp.Precision.U8_NON_LINEAR)
    eight_layer = eight.get_layers()[0]
    before, size = pixels(layer), bpp(layer)
    status, message, _ = call(procedure, image=eight, drawables=[eight_layer], **settings)
    check_equal(name + ': status at 8 bits', SUCCESS, status)
    status, message, _ = call(procedure, image=image, drawables=[layer], **settings)
    if not check_equal(name + ': status', SUCCESS, status):
        delete_images(eight)
        return
    after = pixels(layer)
    coarse, fine = perceptual(eight_layer), perceptual(layer)
    worst, between, count, changed = 0.0, 0, 0, 0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            p = y * WIDTH + x
            if not filled(x, y):
                changed += after[p * size:(p + 1) * size] != before[p * size:(p + 1) * size]
                continue
            for c in range(3):
                worst = max(worst, abs(fine[3 * p + c] - coarse[3 * p + c]))
                between += abs(fine[3 * p + c] * 255 - round(fine[3 * p + c] * 255)) > 0.02
                count += 1
    check_equal(name + ': pixels outside the selection changed', 0, changed)
    check(worst <= 0.5 / 255 + 1e-4, name + ': within rounding of the 8-bit fill (worst %g)' % worst)
    check(between > count // 2,
          name + ': corrected between 8-bit levels (%d of %d)' % (between, count))
    delete_images(eight)


for label, precision in PRECISIONS:
    # The patch method with its tone step, on noise that 8 bits hold exactly: a heal of a region
    # smaller than the layer, and Make Seamless.
    BAND = 5
    for procedure, settings, filled in [
            ('plug-in-texloom-heal-selection', {'sampling_width': 3, 'method': 'patch'},
             lambda x, y: inside(x, y, HOLE)),
            ('plug-in-texloom-make-seamless', {'band_width': BAND, 'method': 'patch'},
             lambda x, y: not inside(x, y, (BAND, BAND, WIDTH - 2 * BAND, HEIGHT - 2 * BAND)))]:
        image, layer = new_image(WIDTH, HEIGHT, precision=Gimp.Precision.U8_NON_LINEAR, seed=13)
        image.convert_precision(precision)
        layer = image.get_layers()[0]
        if procedure == 'plug-in-texloom-heal-selection':
            image.select_rectangle(Gimp.ChannelOps.REPLACE, *HOLE)
        check_corrected_fill('%s, %s, tones corrected' % (label, procedure), image, layer, filled,
                             procedure, settings)
        delete_images(image)

    # A narrow band makes the heal work on a region smaller than the layer.
    for procedure, settings in [('plug-in-texloom-heal-selection',
                                 {'sampling_width': 3, 'method': 'pixel'}),
                                ('plug-in-texloom', {})]:
        name = '%s, %s %r' % (label, procedure, settings)
        image, layer = new_image(WIDTH, HEIGHT, precision=precision, seed=11)
        image.select_rectangle(Gimp.ChannelOps.REPLACE, *HOLE)
        before = pixels(layer)
        status, message, _ = call(procedure, image=image, drawables=[layer], **settings)
        if check_equal(name + ': status', SUCCESS, status):
            check_exact_fill(name, layer, before, lambda x, y: inside(x, y, HOLE))
            # Where the selection is set aside for the merge, it is put back and its copy goes.
            check_equal(name + ': channels', 0, len(image.get_channels()))
            bounds = Gimp.Selection.bounds(image)
            check_equal(name + ': the selection', (True, 12, 9, 22, 17),
                        (bounds.non_empty, bounds.x1, bounds.y1, bounds.x2, bounds.y2))
        delete_images(image)

    # Make Seamless, without a selection: the band along the edges, wrapped, pixel by pixel.
    for method in ('pixel',):
        name = '%s, make seamless, method %s' % (label, method)
        image, layer = new_image(WIDTH, HEIGHT, precision=precision, seed=14)
        before = pixels(layer)
        status, message, _ = call('plug-in-texloom-make-seamless', image=image,
                                  drawables=[layer], band_width=BAND, method=method)
        if check_equal(name + ': status', SUCCESS, status):
            check_exact_fill(name, layer, before, lambda x, y: not inside(
                x, y, (BAND, BAND, WIDTH - 2 * BAND, HEIGHT - 2 * BAND)))
        delete_images(image)

# A selection of 128 everywhere: each result lies 128/255 of the way from the pixel to its
# source, and the source it implies is an original pixel to float precision.
image, layer = new_image(WIDTH, HEIGHT, precision=Gimp.Precision.FLOAT_LINEAR, seed=12)
channel = Gimp.Channel.new(image, 'partly', WIDTH, HEIGHT, 100.0, Gegl.Color.new('black'))
image.insert_channel(channel, None, 0)
buffer = channel.get_buffer()
buffer.set(Gegl.Rectangle.new(0, 0, WIDTH, HEIGHT), 'Y u8', bytes([128]) * (WIDTH * HEIGHT))
buffer.flush()
image.select_item(Gimp.ChannelOps.REPLACE, channel)
image.remove_channel(channel)
before = struct.unpack('<%df' % (WIDTH * HEIGHT * 3), pixels(layer, fmt='RGB float'))
source_image, source_layer = new_image(WIDTH, HEIGHT, precision=Gimp.Precision.FLOAT_LINEAR,
                                       seed=12)
status, message, _ = call('plug-in-texloom', image=image, drawables=[layer], corpus=source_layer)
check_equal('partial selection: status', SUCCESS, status)
after = struct.unpack('<%df' % (WIDTH * HEIGHT * 3), pixels(layer, fmt='RGB float'))
originals = [before[i:i + 3] for i in range(0, len(before), 3)]
amount = 128 / 255.0
worst = 0.0
for p in range(WIDTH * HEIGHT):
    o, r = before[3 * p:3 * p + 3], after[3 * p:3 * p + 3]
    implied = [o[c] + (r[c] - o[c]) / amount for c in range(3)]
    nearest = min(max(abs(implied[c] - s[c]) for c in range(3)) for s in originals)
    worst = max(worst, nearest)
# 8 bits would be off by up to about 1/510 of the range; float blending by rounding only.
check(worst < 1e-4, 'partial selection: blended at full precision (worst %g)' % worst)
delete_images(image, source_image)
