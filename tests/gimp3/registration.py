# Registration: the six procedures with their arguments in order, their ranges and defaults,
# menu entries and image types, and the option lists by nick.
ENGINE_ARGUMENTS = ['run-mode', 'image', 'drawables', 'vtile', 'htile', 'use-context', 'corpus',
                    'inmask', 'outmask', 'map-weight', 'autism', 'neighbourhood', 'trys']
PROCEDURES = [
    ('plug-in-texloom', ENGINE_ARGUMENTS, None, None),
    ('plug-in-texloom-controls', ENGINE_ARGUMENTS, '_Texloom...', '<Image>/Filters/Map'),
    ('plug-in-texloom-heal-selection',
     ['run-mode', 'image', 'drawables', 'sampling-width', 'sample-from', 'fill-order', 'method'],
     '_Heal Selection...', '<Image>/Filters/Enhance'),
    ('plug-in-texloom-uncrop', ['run-mode', 'image', 'drawables', 'percent', 'method'],
     '_Uncrop...', '<Image>/Filters/Enhance'),
    ('plug-in-texloom-render-texture',
     ['run-mode', 'image', 'drawables', 'width', 'height', 'tileable', 'method'],
     'Render _Texture...', '<Image>/Filters/Render/Pattern'),
    ('plug-in-texloom-make-seamless', ['run-mode', 'image', 'drawables', 'band-width', 'method'],
     'Make _Seamless (Keep the Middle)...', '<Image>/Filters/Map'),
]
for name, arguments, label, path in PROCEDURES:
    procedure = PDB.lookup_procedure(name)
    if not check(procedure is not None, name + ' is registered'):
        continue
    check_equal(name + ' arguments', arguments, [a.name for a in procedure.get_arguments()])
    check_equal(name + ' image types', 'RGB*, GRAY*', procedure.get_image_types())
    check_equal(name + ' menu label', label, procedure.get_menu_label())
    check_equal(name + ' menu paths', [path] if path else [], procedure.get_menu_paths())

# (procedure, argument, lowest, highest, default)
RANGES = [
    ('plug-in-texloom', 'use-context', 0, 8, 1),
    ('plug-in-texloom', 'neighbourhood', 0, GLib.MAXINT, 30),
    ('plug-in-texloom', 'trys', 0, GLib.MAXINT, 200),
    ('plug-in-texloom', 'map-weight', -GLib.MAXDOUBLE, GLib.MAXDOUBLE, 0.5),
    ('plug-in-texloom', 'autism', -GLib.MAXDOUBLE, GLib.MAXDOUBLE, 0.117),
    ('plug-in-texloom-heal-selection', 'sampling-width', 1, 10000, 50),
    ('plug-in-texloom-uncrop', 'percent', 1, 100, 20),
    ('plug-in-texloom-render-texture', 'width', 1, 10000, 256),
    ('plug-in-texloom-render-texture', 'height', 1, 10000, 256),
    ('plug-in-texloom-make-seamless', 'band-width', 1, 5000, 32),
]
for name, argument, lowest, highest, default in RANGES:
    pspec = PDB.lookup_procedure(name).find_argument(argument)
    check_equal('%s %s range' % (name, argument), (lowest, highest),
                (pspec.minimum, pspec.maximum))
    check_equal('%s %s default' % (name, argument), default, pspec.get_default_value())
for name, argument in [('plug-in-texloom', 'vtile'), ('plug-in-texloom', 'htile'),
                       ('plug-in-texloom-render-texture', 'tileable')]:
    check_equal('%s %s default' % (name, argument), False,
                PDB.lookup_procedure(name).find_argument(argument).get_default_value())


def nicks(pspec):
    return Gimp.param_spec_choice_get_choice(pspec).list_nicks()


# The option lists by nick, and each default: the method's as in 2.10 and texloom-cli.
METHOD = ['pixel', 'patch']
CHOICES = [
    ('plug-in-texloom-heal-selection', 'sample-from',
     ['all-around', 'sides', 'above-below', 'whole-layer'], 'whole-layer'),
    ('plug-in-texloom-heal-selection', 'fill-order', ['random', 'inwards', 'outwards'], 'random'),
    ('plug-in-texloom-heal-selection', 'method', METHOD, 'patch'),
    ('plug-in-texloom-uncrop', 'method', METHOD, 'patch'),
    ('plug-in-texloom-render-texture', 'method', METHOD, 'patch'),
    ('plug-in-texloom-make-seamless', 'method', METHOD, 'patch'),
]
for name, argument, values, default in CHOICES:
    pspec = PDB.lookup_procedure(name).find_argument(argument)
    check_equal('%s %s choices' % (name, argument), values, nicks(pspec))
    check_equal('%s %s default' % (name, argument), default, pspec.get_default_value())
