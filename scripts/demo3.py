# The demonstration of the GIMP 3 filters run by scripts/demo-gimp3, in Python-Fu: Heal Selection
# removes a feature, Uncrop grows an image, Render Texture makes a tileable texture from a
# selection and Make Seamless makes a pattern tileable, each in one call on GIMP's own patterns.
# Expects DEMO_OUT (the output folder) in the environment.
import os

import gi

gi.require_version('Gimp', '3.0')
gi.require_version('Gegl', '0.4')
from gi.repository import Gegl, Gimp, Gio  # noqa: E402

OUT = os.environ['DEMO_OUT']
PDB = Gimp.get_pdb()


def save_png(image, name):
    copy = image.duplicate()
    copy.flatten()
    Gimp.file_save(Gimp.RunMode.NONINTERACTIVE, copy, Gio.File.new_for_path(OUT + '/' + name),
                   None)
    copy.delete()


def call(name, image, drawables, **settings):
    procedure = PDB.lookup_procedure(name)
    config = procedure.create_config()
    config.set_property('run-mode', Gimp.RunMode.NONINTERACTIVE)
    config.set_property('image', image)
    config.set_core_object_array('drawables', drawables)
    for key, value in settings.items():
        config.set_property(key.replace('_', '-'), value)
    values = procedure.run(config)
    if values.index(0) != Gimp.PDBStatusType.SUCCESS:
        raise RuntimeError(name + ' failed: ' + str(values.index(1)))
    return values


def patterned(pattern, width, height):
    """A new image of width x height filled with one of GIMP's patterns."""
    image = Gimp.Image.new(width, height, Gimp.ImageBaseType.RGB)
    layer = Gimp.Layer.new(image, 'texture', width, height, Gimp.ImageType.RGB_IMAGE, 100,
                           Gimp.LayerMode.NORMAL)
    image.insert_layer(layer, None, 0)
    Gimp.context_set_pattern(Gimp.Pattern.get_by_name(pattern))
    layer.edit_fill(Gimp.FillType.PATTERN)
    return image, layer


# A feature removed with Heal Selection, which takes its texture from the whole layer.
image, layer = patterned('Crack', 240, 180)
Gimp.context_set_foreground(Gegl.Color.new('#c81e28'))
image.select_ellipse(Gimp.ChannelOps.REPLACE, 90, 55, 70, 60)
layer.edit_fill(Gimp.FillType.FOREGROUND)
Gimp.Selection.none(image)
save_png(image, 'heal-selection-before.png')
image.select_ellipse(Gimp.ChannelOps.REPLACE, 88, 53, 74, 64)
call('plug-in-texloom-heal-selection', image, [layer])
Gimp.Selection.none(image)
save_png(image, 'heal-selection.png')

# The image grown by a quarter on every side.
image, layer = patterned('Walnut', 200, 150)
save_png(image, 'uncrop-before.png')
call('plug-in-texloom-uncrop', image, [layer], percent=25)
save_png(image, 'uncrop-after.png')

# A tileable texture rendered from a selected part of a pattern.
image, layer = patterned('Java', 64, 64)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 8, 8, 48, 40)
texture = call('plug-in-texloom-render-texture', image, [layer], width=256, height=192,
               tileable=True).index(1)
save_png(texture, 'render-texture-tileable.png')

# A piece of a pattern cut off its period does not tile; Make Seamless keeps its middle and
# makes its edges meet.
image, layer = patterned('Walnut', 120, 90)
save_png(image, 'make-seamless-before.png')
call('plug-in-texloom-make-seamless', image, [layer])
save_png(image, 'make-seamless.png')
with open(OUT + '/done', 'w') as done:
    done.write('done\n')
