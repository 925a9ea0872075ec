# Under LANGUAGE=de, GIMP 3 shows the plug-in's menu entries in German, and its refusals reach
# a script in German: a filter's own message, a plural, and the engine's message passed on by
# the control panel. Run by gimp3-harness.sh.
LABELS = [
    ('plug-in-texloom-controls', '_Texloom …'),
    ('plug-in-texloom-heal-selection', 'Auswahl _heilen …'),
    ('plug-in-texloom-uncrop', '_Rand ergänzen …'),
    ('plug-in-texloom-render-texture', '_Textur erzeugen …'),
]
for name, german in LABELS:
    check_equal(name + ' menu label', german, PDB.lookup_procedure(name).get_menu_label())

image, layer = new_image(24, 20)
second = Gimp.Layer.new(image, 'second', 24, 20, Gimp.ImageType.RGB_IMAGE, 100,
                        Gimp.LayerMode.NORMAL)
image.insert_layer(second, None, 0)
grey, grey_layer = new_image(24, 20, base=Gimp.ImageBaseType.GRAY)
# (what, procedure, arguments, status, German message): drawables the call cannot take are a
# calling error, a run that fails an execution error.
REFUSALS = [
    ('heal without a selection', 'plug-in-texloom-heal-selection', {'drawables': [layer]},
     EXECUTION_ERROR, 'Auswahl heilen braucht eine Auswahl, die einen Teil der Ebene abdeckt.'),
    ('heal on two layers', 'plug-in-texloom-heal-selection', {'drawables': [layer, second]},
     CALLING_ERROR, 'Texloom bearbeitet jeweils eine Ebene; 2 sind ausgewählt.'),
    ('control panel with a grey texture source', 'plug-in-texloom-controls',
     {'drawables': [layer], 'corpus': grey_layer}, CALLING_ERROR,
     'Eingabetextur und Ausgabebild müssen gleich viele Farbkanäle haben.'),
]
for what, name, arguments, expected, german in REFUSALS:
    status, message, _ = call(name, image=image, **arguments)
    check_equal(what + ': status', expected, status)
    check(german in message, '%s: message %r lacks %r' % (what, message, german))
delete_images(image, grey)
