# The filters and the engine on real images (GIMP's own patterns and noise over stripes):
# what changes, what stays byte for byte, and that nothing is left behind (images, channels,
# the selection). Each filter runs with each of its methods.
from gi.repository import Gio

PATTERNS = '/usr/share/gimp/3.0/patterns/'
# The values of every filter's "method" argument.
METHODS = [('pixel by pixel', 'pixel'), ('patch by patch', 'patch')]


def load_pattern(name):
    image = Gimp.file_load(Gimp.RunMode.NONINTERACTIVE,
                           Gio.File.new_for_path(PATTERNS + name))
    return image, image.get_layers()[0]


def split(data, size):
    return [data[i:i + size] for i in range(0, len(data), size)]


# The patch method corrects the tones of its heals, uncrops and tiling bands: a filled pixel is
# its source pixel plus a correction that takes away steps in tone, never one of more than
# this many levels (of 8 bits) in a channel here.
TONE_SLACK = 32


def not_copied(pixels, sources, method):
    """How many of pixels are no pixel of sources: exactly for the pixel method, within the
    tone step's slack in every channel for the patch method."""
    if method == 'pixel':
        return sum(1 for p in pixels if p not in sources)
    return sum(1 for p in pixels if p not in sources and not any(
        all(abs(a - b) <= TONE_SLACK for a, b in zip(p, s)) for s in sources))


def selection_bytes(image):
    return pixels(image.get_selection(), (0, 0, image.get_width(), image.get_height()), 'Y u8')


def check_heal(name, image, layer, **settings):
    """Heals the image's (hard) selection: pixels outside it unchanged, every pixel inside a
    copy of a pixel outside it (not_copied), the selection and the image's channels as they
    were."""
    size = bpp(layer)
    before = split(pixels(layer), size)
    offsets = layer.get_offsets()
    mask = pixels(image.get_selection(), (offsets.offset_x, offsets.offset_y, layer.get_width(),
                                           layer.get_height()), 'Y u8')
    outside = set(p for p, m in zip(before, mask) if m == 0)
    selection, channels, images = selection_bytes(image), len(image.get_channels()), image_ids()
    status, message, _ = call('plug-in-texloom-heal-selection', image=image, drawables=[layer],
                              **settings)
    if not check_equal(name + ': status', SUCCESS, status):
        report('  ' + message)
        return
    after = split(pixels(layer), size)
    check_equal(name + ': unselected pixels changed', 0,
                sum(1 for a, b, m in zip(after, before, mask) if m == 0 and a != b))
    check_equal(name + ': healed pixels that are no pixel outside the hole', 0,
                not_copied([a for a, m in zip(after, mask) if m == 255], outside,
                           settings['method']))
    check(any(a != b for a, b, m in zip(after, before, mask) if m == 255),
          name + ': the hole changed')
    check(selection == selection_bytes(image), name + ': the selection is as it was')
    check_equal(name + ': channels', channels, len(image.get_channels()))
    check_equal(name + ': images', images, image_ids())


for method_name, method in METHODS:
    image, layer = load_pattern('Stone/Craters.pat')
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 20, 24, 14, 10)
    check_heal('heal a pattern, ' + method_name, image, layer, method=method)
    image.select_ellipse(Gimp.ChannelOps.REPLACE, 40, 10, 12, 16)
    check_heal('heal from the sides, inwards, ' + method_name, image, layer, sample_from='sides',
               fill_order='inwards', sampling_width=8, method=method)
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 5, 40, 10, 6)
    check_heal('heal from above and below, outwards, ' + method_name, image, layer,
               sample_from='above-below', fill_order='outwards', method=method)
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 44, 40, 12, 8)
    check_heal('heal from the whole layer, a band of 1 set aside, ' + method_name, image, layer,
               sample_from='whole-layer', sampling_width=1, method=method)
    delete_images(image)

    # A grey layer with alpha at an offset in a larger image.
    image, layer = new_image(30, 24, base=Gimp.ImageBaseType.GRAY, alpha=True, seed=3)
    image.resize(50, 40, 5, 4)
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 15, 12, 8, 6)
    check_heal('heal grey with alpha at an offset, ' + method_name, image, layer, method=method)
    delete_images(image)

# Uncrop: the canvas and the layer grow on every side, the old layer stays in the middle, the
# border is opaque and made of the old layer's colours (not_copied), the selection moves with
# the canvas.
for (name, base, alpha), (method_name, method) in [
        (case, m) for case in [('uncrop RGB', Gimp.ImageBaseType.RGB, False),
                               ('uncrop grey with alpha', Gimp.ImageBaseType.GRAY, True)]
        for m in METHODS]:
    name += ', ' + method_name
    image, layer = new_image(36, 30, base=base, alpha=alpha, seed=4)
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 4, 5, 10, 6)
    size = bpp(layer)
    before = split(pixels(layer), size)
    colours = set(p[:-1] if alpha else p for p in before)
    images = image_ids()
    status, message, _ = call('plug-in-texloom-uncrop', image=image, drawables=[layer],
                              percent=25, method=method)
    if check_equal(name + ': status', SUCCESS, status):
        # 25% of 36 and 30: 9 and 8 pixels (7.5 rounded) on every side.
        check_equal(name + ': image size', (54, 46), (image.get_width(), image.get_height()))
        check_equal(name + ': layer size', (54, 46), (layer.get_width(), layer.get_height()))
        offsets = layer.get_offsets()
        check_equal(name + ': layer offsets', (0, 0), (offsets.offset_x, offsets.offset_y))
        after = split(pixels(layer), size)
        middle = [after[(y + 8) * 54 + x + 9] for y in range(30) for x in range(36)]
        check(middle == before, name + ': the old layer in the middle')
        border = [after[y * 54 + x] for y in range(46) for x in range(54)
                  if not (9 <= x < 45 and 8 <= y < 38)]
        check_equal(name + ': border pixels that are no colour of the layer', 0,
                    not_copied([p[:-1] if alpha else p for p in border], colours, method))
        if alpha:
            check(all(p[-1] == 255 for p in border), name + ': the border is opaque')
        bounds = Gimp.Selection.bounds(image)
        check_equal(name + ': the selection moved with the canvas', (True, 13, 13, 23, 19),
                    (bounds.non_empty, bounds.x1, bounds.y1, bounds.x2, bounds.y2))
        check_equal(name + ': channels', 0, len(image.get_channels()))
        check_equal(name + ': images', images, image_ids())
    delete_images(image)

# Render Texture: a new image of the size asked for, clean, one layer without alpha, every
# pixel a pixel of the sample (the selection, or the whole layer).
image, layer = load_pattern('Legacy/pastel.pat')
for (name, select, tileable), (method_name, method) in [
        (case, m) for case in [('render from the layer', False, False),
                               ('render from a selection, tileable', True, True)]
        for m in METHODS]:
    name += ', ' + method_name
    if select:
        image.select_rectangle(Gimp.ChannelOps.REPLACE, 10, 10, 30, 20)
        sample = split(pixels(layer, (10, 10, 30, 20)), bpp(layer))
    else:
        Gimp.Selection.none(image)
        sample = split(pixels(layer), bpp(layer))
    colours = set(p[:3] for p in sample)
    before = pixels(layer)
    images = image_ids()
    status, message, values = call('plug-in-texloom-render-texture', image=image,
                                   drawables=[layer], width=70, height=50, tileable=tileable,
                                   method=method)
    if check_equal(name + ': status', SUCCESS, status):
        texture = values.index(1)
        check_equal(name + ': images', sorted(images + [texture.get_id()]), image_ids())
        check_equal(name + ': size', (70, 50), (texture.get_width(), texture.get_height()))
        layers = texture.get_layers()
        check_equal(name + ': one layer', 1, len(layers))
        check(not layers[0].has_alpha(), name + ': no alpha')
        check(not texture.is_dirty(), name + ': clean')
        rendered = split(pixels(layers[0]), bpp(layers[0]))
        check_equal(name + ': pixels that are no colour of the sample', 0,
                    sum(1 for p in rendered if p not in colours))
        delete_images(texture)
    check(pixels(layer) == before, name + ': the layer is only read')
delete_images(image)

# Make Seamless: the band along the edges is made of the middle's pixels (not_copied), the
# middle stays; with a selection, only what it covers of the band changes.
for (name, select), (method_name, method) in [
        (case, m) for case in [('make seamless', False),
                               ('make seamless through a selection', True)]
        for m in METHODS]:
    name += ', ' + method_name
    image, layer = new_image(40, 30, seed=13)
    if select:
        image.select_rectangle(Gimp.ChannelOps.REPLACE, 0, 0, 20, 30)
    band = 6
    size = bpp(layer)
    before = split(pixels(layer), size)
    in_band = [not (band <= x < 40 - band and band <= y < 30 - band)
               for y in range(30) for x in range(40)]
    may_change = [b and (not select or i % 40 < 20) for i, b in enumerate(in_band)]
    middle = set(p for p, b in zip(before, in_band) if not b)
    images = image_ids()
    status, message, _ = call('plug-in-texloom-make-seamless', image=image, drawables=[layer],
                              band_width=band, method=method)
    if check_equal(name + ': status', SUCCESS, status):
        after = split(pixels(layer), size)
        check_equal(name + ': pixels changed that it must keep', 0,
                    sum(1 for a, b, m in zip(after, before, may_change) if not m and a != b))
        check_equal(name + ': band pixels that are no pixel of the middle', 0,
                    not_copied([a for a, m in zip(after, may_change) if m], middle, method))
        check(any(a != b for a, b, m in zip(after, before, may_change) if m),
              name + ': the band changed')
        check_equal(name + ': channels', 0, len(image.get_channels()))
        check_equal(name + ': images', images, image_ids())
    delete_images(image)

# The engine with texture transfer (both maps), and with none given: the layer itself is the
# texture source and no map is used.
image, layer = new_image(32, 24, seed=9)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 8, 6, 12, 10)
source_image, source_layer = new_image(32, 24, seed=10)
in_map_image, in_map = new_image(32, 24, base=Gimp.ImageBaseType.GRAY, seed=1)
out_map_image, out_map = new_image(32, 24, base=Gimp.ImageBaseType.GRAY, seed=2)
for name, arguments in [('engine with texture transfer',
                         {'corpus': source_layer, 'inmask': in_map, 'outmask': out_map}),
                        ('engine with one map only, which is not used', {'inmask': in_map}),
                        ('engine, tileable, outwards', {'vtile': True, 'htile': True,
                                                        'use_context': 5})]:
    before = pixels(layer)
    status, message, _ = call('plug-in-texloom', image=image, drawables=[layer], **arguments)
    check_equal(name + ': status', SUCCESS, status)
    check(pixels(layer) != before, name + ': the selection was filled')
delete_images(image, source_image, in_map_image, out_map_image)
