; Under LANGUAGE=de, refusals reach a script in German: a filter's own messages, its checks of
; the arguments (with the choices of a setting), the engine's message and the control panel's,
; which passes the engine's on. Loaded after the filters' fixtures.

(let* ((made (patterned-image 30 20 RGB-IMAGE))
       (image (car made))
       (layer (cadr made))
       (n RUN-NONINTERACTIVE)
       (cases
        (list (list "heal without a selection"
                    "Auswahl heilen braucht eine Auswahl, die einen Teil der Ebene abdeckt."
                    (lambda () (plug-in-texloom-heal-selection n image layer 50 0 0 filter-method)))
              (list "heal, sample from 4"
                    (string-append "sample-from muss 0 (ringsum), 1 (nur von den Seiten), "
                                   "2 (nur von oben und unten) oder 3 (die ganze Ebene) sein, "
                                   "nicht 4.")
                    (lambda () (plug-in-texloom-heal-selection n image layer 50 4 0 filter-method)))
              (list "heal, method 2"
                    (string-append "method muss 0 (Pixel für Pixel) oder 1 (Stück für Stück "
                                   "(erhält Strukturen)) sein, nicht 2.")
                    (lambda () (plug-in-texloom-heal-selection n image layer 50 0 0 2)))
              (list "uncrop, 0 percent" "percent muss zwischen 1 und 100 liegen, nicht 0."
                    (lambda () (plug-in-texloom-uncrop n image layer 0 filter-method)))
              (list "engine, context type 9"
                    "Die Art des Kontexts (use_context) muss zwischen 0 und 8 liegen."
                    (lambda () (plug-in-texloom n image layer 0 0 9 layer -1 -1 0.5 0.117 30 200)))
              (list "control panel, context type 9"
                    "Die Art des Kontexts (use_context) muss zwischen 0 und 8 liegen."
                    (lambda ()
                      (plug-in-texloom-controls n image layer 0 0 9 layer -1 -1 0.5 0.117 30
                                                200))))))
  (for-each (lambda (c) (check-fails-with (car c) (cadr c) (caddr c))) cases)
  (gimp-image-delete image))
