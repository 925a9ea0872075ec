# Registration: the six procedures with their arguments in order, their ranges and defaults,
# menu entries and image types; and all of it as the rows of the table that both GIMPs
# register from (procedure-rows prints them).
import json
import subprocess

from gi.repository import GObject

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

# Every procedure and argument as its row declares it.
ROWS = json.loads(subprocess.check_output([os.environ['TEXLOOM_PROCEDURE_ROWS'], '--json']))
check_equal('the rows name the six procedures', [p[0] for p in PROCEDURES],
            [row['name'] for row in ROWS])
PSPEC_TYPES = {'number': GObject.ParamSpecInt, 'real': GObject.ParamSpecDouble,
               'toggle': GObject.ParamSpecBoolean}


def check_argument(where, pspec, row):
    check_equal(where + ' label', row['label'], pspec.get_nick())
    blurb = row['blurb']
    if row['kind'] == 'drawable':
        blurb += ', none for ' + row['none']
    check_equal(where + ' blurb', blurb, pspec.get_blurb())
    kind = row['kind']
    if kind in PSPEC_TYPES:
        check(isinstance(pspec, PSPEC_TYPES[kind]), '%s is a %s: %r' % (where, kind, pspec))
    if kind in ('number', 'real'):
        check_equal(where + ' range', (row['lower'], row['upper']),
                    (pspec.minimum, pspec.maximum))
        check_equal(where + ' default', row['default'], pspec.get_default_value())
    elif kind == 'toggle':
        check_equal(where + ' default', bool(row['default']), pspec.get_default_value())
    elif kind == 'choice':
        choice = Gimp.param_spec_choice_get_choice(pspec)
        check_equal(where + ' nicks', [c['nick'] for c in row['choices']], nicks(pspec))
        check_equal(where + ' labels', [c['label'] for c in row['choices']],
                    [choice.get_label(c['nick']) for c in row['choices']])
        check_equal(where + ' default', row['choices'][int(row['default'])]['nick'],
                    pspec.get_default_value())
    elif kind == 'drawable':
        check_equal(where + ' type', Gimp.Drawable.__gtype__, pspec.value_type)


for row in ROWS:
    procedure = PDB.lookup_procedure(row['name'])
    if not check(procedure is not None, row['name'] + ' is registered'):
        continue
    check_equal(row['name'] + ' blurb', row['blurb'], procedure.get_blurb())
    check_equal(row['name'] + ' help', row['help'], procedure.get_help())
    check_equal(row['name'] + ' menu label', row['menu_label'], procedure.get_menu_label())
    check_equal(row['name'] + ' menu paths', [row['menu_path']] if row['menu_path'] else [],
                procedure.get_menu_paths())
    check_equal(row['name'] + ' authors', 'The texloom developers', procedure.get_authors())
    check_equal(row['name'] + ' copyright', 'Copyright the texloom developers',
                procedure.get_copyright())
    arguments = [a for a in row['arguments'] if not a['aux']]
    check_equal(row['name'] + ' arguments', ['run-mode', 'image', 'drawables'] +
                [a['name'] for a in arguments], [a.name for a in procedure.get_arguments()])
    # An auxiliary argument is the plug-in's own: the PDB does not show it.
    for argument in arguments:
        check_argument('%s %s' % (row['name'], argument['name']),
                       procedure.find_argument(argument['name']), argument)
    check_equal(row['name'] + ' return values',
                [row['return_image']] if row['return_image'] else [],
                [v.name for v in procedure.get_return_values()])
