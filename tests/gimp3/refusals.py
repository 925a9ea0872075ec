# Every refusal of the six procedures: its status and message, the layer byte for byte as it
# was, and no image left behind.


def rgb(width=24, height=20, **options):
    return new_image(width, height, **options)


def gray(width=24, height=20):
    return new_image(width, height, base=Gimp.ImageBaseType.GRAY)


def select(image):
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 6, 6, 8, 6)


def plain(image, layer):
    return {}


def indexed_target(image, layer):
    image.convert_indexed(Gimp.ConvertDitherType.NONE, Gimp.ConvertPaletteType.GENERATE, 16,
                          False, False, '')
    return {}


def group_target(image, layer):
    group = Gimp.GroupLayer.new(image, 'group')
    image.insert_layer(group, None, 0)
    return {'target': group}


def locked_pixels(image, layer):
    layer.set_lock_content(True)
    return {}


def locked_position(image, layer):
    layer.set_lock_position(True)
    return {}


def floating(image, layer):
    Gimp.edit_copy([layer])
    pasted = Gimp.edit_paste(layer, False)
    return {'target': pasted[0]}


def other_image(image, layer):
    other, other_layer = rgb(seed=5)
    return {'target': other_layer, 'images': [other]}


def gray_corpus(image, layer):
    other, other_layer = gray()
    return {'corpus': other_layer, 'images': [other]}


def indexed_corpus(image, layer):
    other, other_layer = rgb(seed=6)
    other.convert_indexed(Gimp.ConvertDitherType.NONE, Gimp.ConvertPaletteType.GENERATE, 16,
                          False, False, '')
    return {'corpus': other.get_layers()[0], 'images': [other]}


def transparent_corpus(image, layer):
    other, other_layer = rgb(alpha=True, seed=7)
    other_layer.edit_clear()
    return {'corpus': other_layer, 'images': [other]}


def corpus_selection_unusable(image, layer):
    other, other_layer = rgb(seed=8)
    select_partly(other, 24, 20, 128)
    return {'corpus': other_layer, 'images': [other]}


def select_partly(image, width, height, value):
    """Selects the whole image at value (0 to 255)."""
    channel = Gimp.Channel.new(image, 'partly', width, height, 100.0, Gegl.Color.new('black'))
    image.insert_channel(channel, None, 0)
    buffer = channel.get_buffer()
    buffer.set(Gegl.Rectangle.new(0, 0, width, height), 'Y u8', bytes([value]) * (width * height))
    buffer.flush()
    image.select_item(Gimp.ChannelOps.REPLACE, channel)
    image.remove_channel(channel)


def maps(in_size, out_size, in_gray=False, out_gray=False):
    def setup(image, layer):
        made = []

        def map_layer(size, is_gray):
            other, other_layer = (gray if is_gray else rgb)(size[0], size[1])
            made.append(other)
            return other_layer
        return {'inmask': map_layer(in_size, in_gray), 'outmask': map_layer(out_size, out_gray),
                'images': made}
    return setup


def two_layers(image, layer):
    second = Gimp.Layer.new(image, 'second', 24, 20, Gimp.ImageType.RGB_IMAGE, 100,
                            Gimp.LayerMode.NORMAL)
    image.insert_layer(second, None, 0)
    return {'drawables': [layer, second]}


def no_layers(image, layer):
    return {'drawables': []}


def selection_elsewhere(image, layer):
    layer.resize(10, 10, 0, 0)
    image.select_rectangle(Gimp.ChannelOps.REPLACE, 15, 15, 5, 5)
    return {}


ENGINE = 'plug-in-texloom'
CONTROLS = 'plug-in-texloom-controls'
HEAL = 'plug-in-texloom-heal-selection'
UNCROP = 'plug-in-texloom-uncrop'
RENDER = 'plug-in-texloom-render-texture'
SEAMLESS = 'plug-in-texloom-make-seamless'
GIMP_REFUSES = None  # GIMP's own check of an argument's range, in GIMP's words
# A drawable that the call cannot take is a calling error, as GIMP 3's own plug-ins answer it;
# every other refusal is a run that failed.
CALLING_REFUSALS = {
    'Incompatible image mode.',
    'The target is a layer group, whose pixels cannot be changed.',
    "The target's pixels are locked.",
    'The input texture and output image must have the same number of color channels.',
    'The texture source (corpus) must be an RGB or grey drawable.',
    'The input and output maps must have the same mode',
    'The input map should be the same size as the input texture image',
    'The output map should be the same size as the output image',
    'Texloom works on one layer at a time; 2 are selected.',
    'Texloom needs a layer to work on; none is selected.',
    "The layer's pixels are locked.",
    'Texloom cannot work on a layer group; choose one of its layers.',
    'Texloom works on RGB and grey images only.',
    'The drawable does not belong to the image.',
    'Uncrop works on a layer; anchor a floating selection first.',
    "The layer's position and size are locked.",
}

# (name, procedure, setup, extra arguments, selected, message)
CASES = [
    ('indexed target', ENGINE, indexed_target, {}, False, 'Incompatible image mode.'),
    ('group target', ENGINE, group_target, {}, False,
     "The target is a layer group, whose pixels cannot be changed."),
    ('locked target', ENGINE, locked_pixels, {}, False, "The target's pixels are locked."),
    ('grey texture source', ENGINE, gray_corpus, {}, False,
     'The input texture and output image must have the same number of color channels.'),
    ('indexed texture source', ENGINE, indexed_corpus, {}, False,
     'The texture source (corpus) must be an RGB or grey drawable.'),
    ('transparent texture source', ENGINE, transparent_corpus, {}, False,
     'The texture source is empty. Does any selection include non-transparent pixels?'),
    ('texture source without a fully selected pixel', ENGINE, corpus_selection_unusable, {}, False,
     'The texture source is empty.'),
    ('maps of two modes', ENGINE, maps((24, 20), (24, 20), out_gray=True), {}, False,
     'The input and output maps must have the same mode'),
    ('input map of another size', ENGINE, maps((10, 20), (24, 20)), {}, False,
     'The input map should be the same size as the input texture image'),
    ('output map of another size', ENGINE, maps((24, 20), (24, 21)), {}, False,
     'The output map should be the same size as the output image'),
    ('two layers', ENGINE, two_layers, {}, False,
     'Texloom works on one layer at a time; 2 are selected.'),
    ('no layer', ENGINE, no_layers, {}, False,
     'Texloom needs a layer to work on; none is selected.'),
    ('context out of range', ENGINE, plain, {'use_context': 9}, False, GIMP_REFUSES),
    ('negative trys', ENGINE, plain, {'trys': -1}, False, GIMP_REFUSES),
    ('controls: two layers', CONTROLS, two_layers, {}, False,
     'Texloom works on one layer at a time; 2 are selected.'),
    ('controls: grey texture source', CONTROLS, gray_corpus, {}, False,
     'The input texture and output image must have the same number of color channels.'),
    ('controls: a dialog without a display', CONTROLS, plain,
     {'run_mode': Gimp.RunMode.INTERACTIVE}, False,
     'Texloom cannot show its dialog: no display is available.'),
    ('heal: no selection', HEAL, plain, {}, False,
     'Heal Selection needs a selection that covers part of the layer.'),
    ('heal: selection beside the layer', HEAL, selection_elsewhere, {}, False,
     'Heal Selection needs a selection that covers part of the layer.'),
    ('heal: locked layer', HEAL, locked_pixels, {}, True, "The layer's pixels are locked."),
    ('heal: group', HEAL, group_target, {}, True,
     'Texloom cannot work on a layer group; choose one of its layers.'),
    ('heal: indexed', HEAL, indexed_target, {}, True, 'Texloom works on RGB and grey images only.'),
    ('heal: layer of another image', HEAL, other_image, {}, True,
     'The drawable does not belong to the image.'),
    ('heal: two layers', HEAL, two_layers, {}, True,
     'Texloom works on one layer at a time; 2 are selected.'),
    ('heal: sampling width 0', HEAL, plain, {'sampling_width': 0}, True, GIMP_REFUSES),
    ('heal: a dialog without a display', HEAL, plain, {'run_mode': Gimp.RunMode.INTERACTIVE},
     True, 'Texloom cannot show its dialog: no display is available.'),
    ('uncrop: floating selection', UNCROP, floating, {}, False,
     'Uncrop works on a layer; anchor a floating selection first.'),
    ('uncrop: locked position', UNCROP, locked_position, {}, False,
     "The layer's position and size are locked."),
    ('uncrop: percent 101', UNCROP, plain, {'percent': 101}, False, GIMP_REFUSES),
    ('render: selection beside the layer', RENDER, selection_elsewhere, {}, False,
     'The selection does not cover any of the layer.'),
    ('render: width 10001', RENDER, plain, {'width': 10001}, False, GIMP_REFUSES),
    ('render: group', RENDER, group_target, {}, False,
     'Texloom cannot work on a layer group; choose one of its layers.'),
    ('heal: method "cubic"', HEAL, plain, {'method': 'cubic'}, True, GIMP_REFUSES),
    ('heal: method ""', HEAL, plain, {'method': ''}, True, GIMP_REFUSES),
    ('heal: sample from "inside"', HEAL, plain, {'sample_from': 'inside'}, True, GIMP_REFUSES),
    ('heal: fill order "spiral"', HEAL, plain, {'fill_order': 'spiral'}, True, GIMP_REFUSES),
    ('uncrop: method "cubic"', UNCROP, plain, {'method': 'cubic'}, False, GIMP_REFUSES),
    ('render: method "cubic"', RENDER, plain, {'method': 'cubic'}, False, GIMP_REFUSES),
    ('seamless: method "cubic"', SEAMLESS, plain, {'method': 'cubic'}, False, GIMP_REFUSES),
    ('seamless: band width 0', SEAMLESS, plain, {'band_width': 0}, False, GIMP_REFUSES),
    # 24 x 20: a band of 10 leaves nothing in the middle.
    ('seamless: band leaves no middle', SEAMLESS, plain, {'band_width': 10}, False,
     'A band of 10 pixels leaves no middle of this 24 × 20 layer to keep.'),
    ('seamless: locked layer', SEAMLESS, locked_pixels, {}, False,
     "The layer's pixels are locked."),
    ('seamless: two layers', SEAMLESS, two_layers, {}, False,
     'Texloom works on one layer at a time; 2 are selected.'),
]

for name, procedure, setup, extra, selected, expected in CASES:
    image, layer = rgb()
    if selected:
        select(image)
    elif procedure in (ENGINE, CONTROLS):
        select(image)
    made = setup(image, layer)
    target = made.get('target', layer)
    drawables = made.get('drawables', [target])
    before = pixels(layer)
    sizes = (image.get_width(), image.get_height(), layer.get_width(), layer.get_height())
    images = image_ids()
    arguments = dict(extra)
    for key in ('corpus', 'inmask', 'outmask'):
        if key in made:
            arguments[key] = made[key]
    if expected is GIMP_REFUSES:
        # A config refuses such a value itself; a script's call reaches GIMP's check.
        status, message = script_call(procedure, image, drawables, **arguments)
        check(status != SUCCESS and ('out of range' in message or 'Invalid value' in message),
              '%s: refused by GIMP (%s, %r)' % (name, status, message))
    else:
        status, message, _ = call(procedure, image=image, drawables=drawables, **arguments)
        check_equal(name + ': status',
                    CALLING_ERROR if expected in CALLING_REFUSALS else EXECUTION_ERROR, status)
        check(expected in message, '%s: message %r lacks %r' % (name, message, expected))
    check(pixels(layer) == before, name + ': the layer is unchanged')
    check_equal(name + ': sizes', sizes,
                (image.get_width(), image.get_height(), layer.get_width(), layer.get_height()))
    check_equal(name + ': images', images, image_ids())
    delete_images(image, *made.get('images', []))
