# Heal Selection and texloom-cli --heal (TEXLOOM_CLI) take their texture from the same pixels:
# one hole in a layer of noise, healed from the whole layer (the defaults of both) and from a
# band of 12 pixels all around, comes out of both byte for byte the same.
import subprocess

from gi.repository import Gio


def save_png(image, name):
    path = os.path.join(WORK, name)
    Gimp.file_save(Gimp.RunMode.NONINTERACTIVE, image, Gio.File.new_for_path(path), None)
    return path


def load_pixels(path):
    image = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE, Gio.File.new_for_path(path))
    data = pixels(image.get_layers()[0], fmt="R'G'B' u8")
    delete_images(image)
    return data


HOLE = (60, 50, 30, 24)
image, layer = new_image(160, 120, seed=7)
layer_path = save_png(image, 'layer.png')
mask, mask_layer = new_image(160, 120, base=Gimp.ImageBaseType.GRAY)
mask.select_rectangle(Gimp.ChannelOps.REPLACE, *HOLE)
buffer = mask_layer.get_buffer()
buffer.set(Gegl.Rectangle.new(0, 0, 160, 120), 'Y u8', bytes(160 * 120))
buffer.set(Gegl.Rectangle.new(*HOLE), 'Y u8', bytes([255]) * (HOLE[2] * HOLE[3]))
buffer.flush()
mask_path = save_png(mask, 'hole.png')
delete_images(mask)

for name, settings, radius in [('the whole layer', {}, []),
                               ('a band of 12', {'sampling_width': 12, 'sample_from': 'all-around'},
                                ['12'])]:
    copy = image.duplicate()
    copy_layer = copy.get_layers()[0]
    copy.select_rectangle(Gimp.ChannelOps.REPLACE, *HOLE)
    status, message, _ = call('plug-in-texloom-heal-selection', image=copy,
                              drawables=[copy_layer], **settings)
    if check_equal('heal from ' + name + ': status', SUCCESS, status):
        out = os.path.join(WORK, 'cli.png')
        run = subprocess.run([os.environ['TEXLOOM_CLI'], layer_path, '--mask', mask_path,
                              '--heal', *radius, '--quiet', '-o', out],
                             capture_output=True, text=True)
        if check_equal('texloom-cli heals from ' + name, 0, run.returncode):
            check(load_pixels(out) == pixels(copy_layer, fmt="R'G'B' u8"),
                  'heal from ' + name + ': texloom-cli and Heal Selection give the same pixels')
        else:
            report('  ' + run.stderr)
    delete_images(copy)
delete_images(image)
