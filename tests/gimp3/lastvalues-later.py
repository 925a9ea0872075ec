# Run by dialogs-test.sh in a second GIMP session on the profile of the dialogs' session: the
# last values confirmed in a dialog there persist.
image, layer = new_image(30, 20, seed=24)
status, message, values = call('plug-in-texloom-render-texture', image=image, drawables=[layer],
                               run_mode=Gimp.RunMode.WITH_LAST_VALS)
if check_equal('render in a later session, last values: status', SUCCESS, status):
    texture = values.index(1)
    check_equal('render in a later session: the size of the earlier session', (40, 30),
                (texture.get_width(), texture.get_height()))
    delete_images(texture)
delete_images(image)
