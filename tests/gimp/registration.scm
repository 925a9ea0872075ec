; The six procedures of the plug-ins are registered, each with the release in its date, as
; GIMP's procedure browser shows it. texloom-version is defined by a script loaded before.

(for-each
 (lambda (proc)
   (if (check (string-append proc " is registered")
              (= 1 (car (gimp-procedural-db-proc-exists proc))))
       (check-equal (string-append proc "'s date")
                    (string-append "texloom " texloom-version)
                    (list-ref (gimp-procedural-db-proc-info proc) 4))))
 (list "plug-in-texloom" "plug-in-texloom-controls" "plug-in-texloom-heal-selection"
       "plug-in-texloom-uncrop" "plug-in-texloom-render-texture" "plug-in-texloom-make-seamless"))
