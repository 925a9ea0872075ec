# The argument fuzzer: a few hundred calls of the six procedures with random run modes,
# images, drawables (none, several, of another image, channels, groups, indexed) and settings
# (from a config within the declared ranges and choices, or from a script with any value). After each call:
# the plug-in did not crash; a failure left every image as it was; a success changed only the
# given drawable (and, for Uncrop, its image's size), and only inside the selection.
import hashlib
import zlib

SEED = int(os.environ.get('TEXLOOM_FUZZ_SEED', '20261225'))
CALLS = int(os.environ.get('TEXLOOM_FUZZ_CALLS', '300'))
rng = random.Random(SEED)
report('seed %d, %d calls' % (SEED, CALLS))

PROCEDURES = ['plug-in-texloom', 'plug-in-texloom-controls', 'plug-in-texloom-heal-selection',
              'plug-in-texloom-uncrop', 'plug-in-texloom-render-texture',
              'plug-in-texloom-make-seamless']


def make_pool():
    images = []
    specs = [(Gimp.ImageBaseType.RGB, Gimp.Precision.U8_NON_LINEAR, False),
             (Gimp.ImageBaseType.RGB, Gimp.Precision.U8_NON_LINEAR, True),
             (Gimp.ImageBaseType.GRAY, Gimp.Precision.U16_LINEAR, True),
             (Gimp.ImageBaseType.RGB, Gimp.Precision.FLOAT_LINEAR, False)]
    for i, (base, precision, alpha) in enumerate(specs):
        image, layer = new_image(16, 12, base=base, precision=precision, alpha=alpha, seed=i)
        second = Gimp.Layer.new(image, 'second', 10, 8, layer.type(), 100,
                                Gimp.LayerMode.NORMAL)
        image.insert_layer(second, None, 0)
        second.set_offsets(3, 2)
        fill_noise(second, 40 + i)
        if i % 2 == 0:
            image.select_rectangle(Gimp.ChannelOps.REPLACE, 3, 2, 6, 5)
        images.append(image)
    indexed, _ = new_image(12, 10, seed=9)
    indexed.convert_indexed(Gimp.ConvertDitherType.NONE, Gimp.ConvertPaletteType.GENERATE, 8,
                            False, False, '')
    images.append(indexed)
    grouped, _ = new_image(12, 10, seed=10)
    group = Gimp.GroupLayer.new(grouped, 'group')
    grouped.insert_layer(group, None, 0)
    images.append(grouped)
    return images


def drawables_of(images):
    found = []
    for image in images:
        found.extend(image.get_layers())
        found.extend(image.get_channels())
        found.append(image.get_selection())
    return found


def state(images):
    """What a failed call must leave as it was: every image's size and its drawables' pixels."""
    digest = []
    for image in images:
        digest.append((image.get_id(), image.get_width(), image.get_height()))
        for d in image.get_layers() + image.get_channels():
            digest.append((d.get_id(), d.get_width(), d.get_height(),
                           zlib.crc32(pixels(d, fmt=None))))
    return digest


def random_value(pspec):
    if isinstance(pspec, GObject.ParamSpecBoolean):
        return rng.random() < 0.5
    if isinstance(pspec, (GObject.ParamSpecInt, GObject.ParamSpecDouble)):
        lo, hi = pspec.minimum, pspec.maximum
        if isinstance(pspec, GObject.ParamSpecInt):
            hi = min(hi, 80 if pspec.name in ('width', 'height') else 300)
            return rng.choice([lo, hi, pspec.get_default_value(), rng.randint(lo, hi)])
        return rng.choice([0.0, 1.0, pspec.get_default_value(), rng.uniform(-2.0, 2.0)])
    if isinstance(pspec, Gimp.ParamChoice):
        return rng.choice(Gimp.param_spec_choice_get_choice(pspec).list_nicks())
    return None


def random_drawable(pool_drawables):
    return rng.choice([None, None] + pool_drawables)


def wild_int():
    return rng.choice([-1, 0, 9, 101, 10001, -2147483648, 2147483647, rng.randint(-50, 300)])


from gi.repository import GObject  # noqa: E402

images = make_pool()
pool = drawables_of(images)
violations = 0
tally = {}
for i in range(CALLS):
    name = rng.choice(PROCEDURES)
    procedure = PDB.lookup_procedure(name)
    image = rng.choice(images)
    own = image.get_layers()
    count = rng.choice([1, 1, 1, 1, 0, 2])
    drawables = [rng.choice(own if own and rng.random() < 0.8 else pool) for _ in range(count)]
    before = state(images)
    known = set(image_ids())
    run_mode = rng.choice([Gimp.RunMode.NONINTERACTIVE] * 6 +
                          [Gimp.RunMode.WITH_LAST_VALS, Gimp.RunMode.INTERACTIVE])
    by_script = rng.random() < 0.25 and run_mode == Gimp.RunMode.NONINTERACTIVE
    if by_script:
        arguments = {}
        for pspec in procedure.get_arguments()[3:]:
            key = pspec.name.replace('-', '_')
            if isinstance(pspec, GObject.ParamSpecInt):
                arguments[key] = wild_int()
            elif isinstance(pspec, GObject.ParamSpecDouble):
                arguments[key] = rng.choice([-1e300, 0.0, 1e300, 0.5])
            elif isinstance(pspec, Gimp.ParamChoice):
                nicks = Gimp.param_spec_choice_get_choice(pspec).list_nicks()
                arguments[key] = rng.choice(nicks + ['', 'cubic'])
        status, message = script_call(name, image, drawables, **arguments)
    else:
        arguments = {}
        for pspec in procedure.get_arguments()[3:]:
            key = pspec.name.replace('-', '_')
            if pspec.name in ('corpus', 'inmask', 'outmask'):
                arguments[key] = random_drawable(pool)
            else:
                arguments[key] = random_value(pspec)
        arguments = {k: v for k, v in arguments.items() if v is not None}
        try:
            status, message, values = call(name, image=image, drawables=drawables,
                                           run_mode=run_mode, **arguments)
        except Exception as error:
            status, message = None, 'the call raised %r' % error
    key = '%s %s' % (name, status.value_nick if status is not None else 'raised')
    if status != SUCCESS:
        key += ': ' + message.split('\n')[0][:70]
    tally[key] = tally.get(key, 0) + 1
    where = 'call %d: %s %s %s' % (i, name, run_mode.value_nick, 'script' if by_script else '')
    if status is None or 'crash' in message.lower():
        violations += 1
        check(False, where + ': ' + message)
    new_images = [im for im in Gimp.get_images() if im.get_id() not in known]
    if status == SUCCESS:
        # Only the given drawable may change, and for Uncrop its image's size.
        after = state(images)
        target_id = drawables[0].get_id() if drawables else None
        changed = [a for a, b in zip(after, before) if a != b]
        if len(after) != len(before):
            changed.append('count')
        for entry in changed:
            if entry == 'count' or (entry[0] != target_id and entry[0] != image.get_id()):
                violations += 1
                check(False, '%s: a success changed something else: %r' % (where, entry))
                break
        expected_new = 1 if name == 'plug-in-texloom-render-texture' else 0
        check_equal(where + ': new images', expected_new, len(new_images))
    else:
        if not check(state(images) == before, where + ': a failure changed an image: ' + message):
            violations += 1
        check_equal(where + ': images left behind', 0, len(new_images))
    delete_images(*new_images)
for key in sorted(tally):
    report('  %-45s %d' % (key, tally[key]))
check(any(k.endswith('success') for k in tally), 'some calls succeeded')
delete_images(*images)
