# Every procedure carries the release in its date, as GIMP's procedure browser shows it; the
# release comes from TEXLOOM_VERSION.
for name in ['plug-in-texloom', 'plug-in-texloom-controls', 'plug-in-texloom-heal-selection',
             'plug-in-texloom-uncrop', 'plug-in-texloom-render-texture']:
    check_equal(name + ' date', 'texloom ' + os.environ['TEXLOOM_VERSION'],
                PDB.lookup_procedure(name).get_date())
