# The user's first GIMP 3 start after an install: a pattern with a red hole, healed by Heal
# Selection with its defaults; writes the healed hole's middle pixel to the file CHECK_OUT names.
import os

import gi

gi.require_version('Gimp', '3.0')
gi.require_version('Gegl', '0.4')
from gi.repository import Gegl, Gimp  # noqa: E402

image = Gimp.Image.new(64, 64, Gimp.ImageBaseType.RGB)
layer = Gimp.Layer.new(image, 'texture', 64, 64, Gimp.ImageType.RGB_IMAGE, 100,
                       Gimp.LayerMode.NORMAL)
image.insert_layer(layer, None, 0)
Gimp.context_set_pattern(Gimp.Pattern.get_by_name('Pine'))
layer.edit_fill(Gimp.FillType.PATTERN)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 24, 24, 16, 16)
Gimp.context_set_foreground(Gegl.Color.new('red'))
layer.edit_fill(Gimp.FillType.FOREGROUND)
procedure = Gimp.get_pdb().lookup_procedure('plug-in-texloom-heal-selection')
with open(os.environ['CHECK_OUT'], 'w') as out:
    if procedure is None:
        out.write('not found\n')
    else:
        config = procedure.create_config()
        config.set_property('run-mode', Gimp.RunMode.NONINTERACTIVE)
        config.set_property('image', image)
        config.set_core_object_array('drawables', [layer])
        status = procedure.run(config).index(0)
        red, green, blue, _ = layer.get_pixel(32, 32).get_rgba()
        out.write('%s %d %d %d\n' % ('healed' if status == Gimp.PDBStatusType.SUCCESS
                                     else 'failed', round(red * 255), round(green * 255),
                                     round(blue * 255)))
