; The memcheck session only needs every call to have run; memcheck-session.sh reads the
; reports.
(checks-done)
