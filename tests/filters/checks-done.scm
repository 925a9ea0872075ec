; The last script of every filters test in GIMP: the harness waits for its marker.
(checks-done)
