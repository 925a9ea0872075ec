# The checks of the GIMP 3 tests, run by gimp3-harness.sh inside Python-Fu: helpers to make
# images, call procedures by name with keyword arguments and read pixels, and check() that
# writes every failure to the results file. Each test file runs with these names in scope; an
# exception ends that file with a failure, and the next one still runs.
import os
import random
import traceback

import gi

gi.require_version('Gimp', '3.0')
gi.require_version('Gegl', '0.4')
from gi.repository import Gegl, Gimp, GLib  # noqa: E402

RESULTS = open(os.environ['TEXLOOM_RESULTS'], 'w', buffering=1)
WORK = os.environ['TEXLOOM_WORK']
PDB = Gimp.get_pdb()
FAILURES = [0]


def report(text):
    RESULTS.write(text + '\n')


def check(condition, what):
    if not condition:
        FAILURES[0] += 1
        report('FAIL: ' + what)
    return condition


def check_equal(what, expected, actual):
    return check(expected == actual, '%s: expected %r, got %r' % (what, expected, actual))


def new_image(width, height, base=Gimp.ImageBaseType.RGB,
              precision=Gimp.Precision.U8_NON_LINEAR, alpha=False, seed=1):
    """An image of one layer filled with seeded noise over stripes, so that a pixel's value
    tells it from almost every other."""
    image = Gimp.Image.new_with_precision(width, height, base, precision)
    kind = {(Gimp.ImageBaseType.RGB, False): Gimp.ImageType.RGB_IMAGE,
            (Gimp.ImageBaseType.RGB, True): Gimp.ImageType.RGBA_IMAGE,
            (Gimp.ImageBaseType.GRAY, False): Gimp.ImageType.GRAY_IMAGE,
            (Gimp.ImageBaseType.GRAY, True): Gimp.ImageType.GRAYA_IMAGE}[(base, alpha)]
    layer = Gimp.Layer.new(image, 'layer', width, height, kind, 100, Gimp.LayerMode.NORMAL)
    image.insert_layer(layer, None, 0)
    fill_noise(layer, seed)
    return image, layer


def fill_noise(drawable, seed):
    width, height = drawable.get_width(), drawable.get_height()
    channels = 3 if drawable.is_rgb() else 1
    rng = random.Random(seed)
    values = []
    for y in range(height):
        for x in range(width):
            base = 0.25 + 0.5 * ((x // 4 + y // 3) % 2)
            for _ in range(channels):
                values.append(min(1.0, max(0.0, base + rng.uniform(-0.2, 0.2))))
            if drawable.has_alpha():
                values.append(1.0)
    import struct
    data = struct.pack('<%df' % len(values), *values)
    fmt = ('RGB' if channels == 3 else 'Y') + ('A' if drawable.has_alpha() else '') + ' float'
    buffer = drawable.get_buffer()
    buffer.set(Gegl.Rectangle.new(0, 0, width, height), fmt, data)
    buffer.flush()
    drawable.update(0, 0, width, height)


def native_format(drawable):
    """The name of the drawable's own babl format."""
    if isinstance(drawable, Gimp.Channel):
        return 'Y u8'
    precision = drawable.get_image().get_precision().value_nick
    component, trc = precision.split('-', 1) if '-' in precision else (precision, 'non-linear')
    component = {'u8': 'u8', 'u16': 'u16', 'u32': 'u32', 'half': 'half', 'float': 'float',
                 'double': 'double'}[component]
    rgb = {'linear': 'RGB', 'non-linear': "R'G'B'", 'perceptual': 'R~G~B~'}[trc]
    grey = {'linear': 'Y', 'non-linear': "Y'", 'perceptual': 'Y~'}[trc]
    name = rgb if drawable.is_rgb() else grey
    if drawable.has_alpha():
        name += 'A'
    return name + ' ' + component


def pixels(drawable, rect=None, fmt=None):
    """The drawable's pixels in its own format (or fmt), as bytes."""
    if rect is None:
        rect = (0, 0, drawable.get_width(), drawable.get_height())
    buffer = drawable.get_buffer()
    data = buffer.get(Gegl.Rectangle.new(*rect), 1.0, fmt or native_format(drawable),
                      Gegl.AbyssPolicy.NONE)
    return bytes(data)


def bpp(drawable):
    return drawable.get_bpp()


def pixel_list(drawable):
    data, size = pixels(drawable), bpp(drawable)
    return [data[i:i + size] for i in range(0, len(data), size)]


def selection_values(image, width, height):
    selection = image.get_selection()
    return pixels(selection, (0, 0, width, height), 'Y u8')


def call(name, **arguments):
    """Runs a procedure non-interactively unless run_mode is given; drawables= a list, the
    other keywords by their names with '_' for '-'. Returns (status, message, values)."""
    procedure = PDB.lookup_procedure(name)
    config = procedure.create_config()
    config.set_property('run-mode', arguments.pop('run_mode', Gimp.RunMode.NONINTERACTIVE))
    if 'drawables' in arguments:
        config.set_core_object_array('drawables', arguments.pop('drawables'))
    for key, value in arguments.items():
        config.set_property(key.replace('_', '-'), value)
    values = procedure.run(config)
    status = values.index(0)
    message = ''
    if status != Gimp.PDBStatusType.SUCCESS and values.length() > 1:
        message = str(values.index(1))
    return status, message, values


def script_fu(code):
    """Runs Script-Fu code; (status, message). Scripts pass values as they are, where a
    procedure's config from Python would refuse them itself."""
    procedure = PDB.lookup_procedure('plug-in-script-fu-eval')
    config = procedure.create_config()
    config.set_property('run-mode', Gimp.RunMode.NONINTERACTIVE)
    config.set_property('script', code)
    values = procedure.run(config)
    status = values.index(0)
    message = str(values.index(1)) if values.length() > 1 else ''
    return status, message


def script_value(value):
    if isinstance(value, bool):
        return 'TRUE' if value else 'FALSE'
    if isinstance(value, str):
        return '"%s"' % value
    return repr(value)


def script_call(name, image, drawables, **arguments):
    """Calls the procedure from Script-Fu with every argument of the procedure, those not given
    at their defaults."""
    procedure = PDB.lookup_procedure(name)
    words = ['RUN-NONINTERACTIVE', str(image.get_id()),
             '(vector %s)' % ' '.join(str(d.get_id()) for d in drawables)]
    for pspec in procedure.get_arguments()[3:]:
        key = pspec.name.replace('-', '_')
        if key in arguments:
            value = arguments[key]
        else:
            value = pspec.get_default_value()
        words.append('-1' if value is None else script_value(value))
    return script_fu('(%s %s)' % (name, ' '.join(words)))


def image_ids():
    return sorted(image.get_id() for image in Gimp.get_images())


def delete_images(*images):
    for image in images:
        if image is not None and image.is_valid():
            image.delete()


SUCCESS = Gimp.PDBStatusType.SUCCESS
EXECUTION_ERROR = Gimp.PDBStatusType.EXECUTION_ERROR
CALLING_ERROR = Gimp.PDBStatusType.CALLING_ERROR
CANCEL = Gimp.PDBStatusType.CANCEL

for test_file in os.environ['TEXLOOM_TESTS'].split():
    report('--- ' + os.path.basename(test_file))
    try:
        exec(open(test_file).read(), dict(globals()))
    except Exception:
        FAILURES[0] += 1
        report('FAIL: %s stopped:\n%s' % (os.path.basename(test_file), traceback.format_exc()))
report('failures: %d' % FAILURES[0])
report('TEXLOOM-CHECKS-DONE')
RESULTS.close()
