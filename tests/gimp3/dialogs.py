# The dialogs' side of dialogs-test.sh: each call opens a dialog that the test's key strokes
# answer, in this order; the checks are on what each answer did. Last values: Render Texture's
# size confirmed in its dialog is what a later last-values call uses.
INTERACTIVE = Gimp.RunMode.INTERACTIVE

image, layer = new_image(48, 36, seed=21)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 14, 10, 20, 15)
map_image, in_map = new_image(48, 36, base=Gimp.ImageBaseType.GRAY, seed=22)


def interactive(name, procedure, expected, **arguments):
    before = pixels(layer)
    status, message, values = call(procedure, image=image, drawables=[layer],
                                   run_mode=INTERACTIVE, **arguments)
    check_equal(name + ': status', expected, status)
    if expected == CANCEL:
        check(pixels(layer) == before, name + ': the layer is unchanged')
    elif procedure != 'plug-in-texloom-render-texture':
        check(pixels(layer) != before, name + ': the layer changed')
    return values


# controls-cancel, controls-ok, controls-transfer
interactive('controls, Escape', 'plug-in-texloom-controls', CANCEL)
interactive('controls, OK', 'plug-in-texloom-controls', SUCCESS)
interactive('controls, texture transfer ticked, then Escape', 'plug-in-texloom-controls', CANCEL,
            inmask=in_map, outmask=in_map)
# heal, uncrop
interactive('heal, OK', 'plug-in-texloom-heal-selection', SUCCESS)
sizes = (image.get_width(), image.get_height())
interactive('uncrop, Escape', 'plug-in-texloom-uncrop', CANCEL)
check_equal('uncrop, Escape: the size', sizes, (image.get_width(), image.get_height()))
# render: the dialog opens on twice the selection's size
values = interactive('render, OK', 'plug-in-texloom-render-texture', SUCCESS)
if values.index(0) == SUCCESS:
    texture = values.index(1)
    check_equal('render, OK: size', (40, 30), (texture.get_width(), texture.get_height()))
    delete_images(texture)
other, other_layer = new_image(30, 20, seed=23)
status, message, values = call('plug-in-texloom-render-texture', image=other,
                               drawables=[other_layer], run_mode=Gimp.RunMode.WITH_LAST_VALS)
if check_equal('render, last values: status', SUCCESS, status):
    texture = values.index(1)
    check_equal('render, last values: the size confirmed in the dialog', (40, 30),
                (texture.get_width(), texture.get_height()))
    delete_images(texture)
delete_images(image, map_image, other)
