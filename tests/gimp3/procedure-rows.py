# Every procedure and argument as GIMP 3 registers it is its row in the table that both GIMPs
# register from (procedure-rows prints the rows): documentation, attribution, menu entry, and
# each argument's name, kind, label, description, range, default and choices.
import json
import subprocess

from gi.repository import GObject

PROCEDURE_NAMES = ['plug-in-texloom', 'plug-in-texloom-controls', 'plug-in-texloom-heal-selection',
                   'plug-in-texloom-uncrop', 'plug-in-texloom-render-texture',
                   'plug-in-texloom-make-seamless']


def nicks(pspec):
    return Gimp.param_spec_choice_get_choice(pspec).list_nicks()


ROWS = json.loads(subprocess.check_output([os.environ['TEXLOOM_PROCEDURE_ROWS'], '--json']))
check_equal('the rows name the six procedures', PROCEDURE_NAMES,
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
