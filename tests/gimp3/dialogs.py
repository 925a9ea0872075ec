# The dialogs' side of dialogs-test.sh: each call opens a dialog that the test's key strokes
# answer, in this order; the checks are on what each answer did. Last values: Render Texture's
# size confirmed in its dialog is what a later last-values call uses, and the method chosen in
# Heal Selection's dialog is what GIMP keeps as its last value.
INTERACTIVE = Gimp.RunMode.INTERACTIVE

image, layer = new_image(48, 36, seed=21)
image.select_rectangle(Gimp.ChannelOps.REPLACE, 14, 10, 20, 15)
# Maps of another size than the layer: a call that used them would be refused.
map_image, in_map = new_image(30, 20, base=Gimp.ImageBaseType.GRAY, seed=22)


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




def controls_last_values(name, base):
    """The control panel on its last values, on a 48 x 36 layer of another image: it succeeds
    only if the texture source is the layer itself and no map is used (a map of 30 x 20, or an
    RGB source for a grey layer, would be refused). GIMP 3.0 keeps no drawables among a
    procedure's last values, so this holds whatever the panel remembers."""
    other, other_layer = new_image(48, 36, base=base, seed=25)
    status, message, _ = call('plug-in-texloom-controls', image=other, drawables=[other_layer],
                              run_mode=Gimp.RunMode.WITH_LAST_VALS)
    check_equal(name + ': status (%s)' % message, SUCCESS, status)
    delete_images(other)


# controls-cancel, controls-ok, controls-transfer
interactive('controls, Escape', 'plug-in-texloom-controls', CANCEL)
interactive('controls, OK', 'plug-in-texloom-controls', SUCCESS)
controls_last_values('controls, last values: the texture source is "the layer itself"',
                     Gimp.ImageBaseType.GRAY)
# Opened with both maps, so ticked; unticked, the call uses neither.
interactive('controls, texture transfer unticked, then OK', 'plug-in-texloom-controls', SUCCESS,
            inmask=in_map, outmask=in_map)
controls_last_values('controls, last values: no maps after unticking texture transfer',
                     Gimp.ImageBaseType.RGB)
# heal: the method changed from its default, patch by patch, to pixel by pixel
interactive('heal, pixel by pixel, OK', 'plug-in-texloom-heal-selection', SUCCESS)
settings = os.path.join(os.environ['GIMP3_DIRECTORY'], 'plug-in-settings',
                        'GimpProcedureConfigRun-plug-in-texloom-heal-selection.last')
kept = open(settings).read() if os.path.exists(settings) else ''
check('(method "pixel")' in kept, 'heal: the method chosen in the dialog is kept: %r' % kept)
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
# make seamless, on the whole layer
Gimp.Selection.none(image)
interactive('make seamless, OK', 'plug-in-texloom-make-seamless', SUCCESS, band_width=8)
delete_images(image, map_image, other)
