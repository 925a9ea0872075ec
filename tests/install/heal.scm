; The user's first GIMP 2.10 start after an install: a pattern with a red hole, healed by Heal
; Selection; writes the healed hole's middle pixel to the file named by check-out.
(let* ((image (car (gimp-image-new 64 64 RGB)))
       (layer (car (gimp-layer-new image 64 64 RGB-IMAGE "texture" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 0)
  (gimp-context-set-pattern "Pine")
  (gimp-drawable-edit-fill layer FILL-PATTERN)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 24 24 16 16)
  (gimp-context-set-foreground '(255 0 0))
  (gimp-drawable-edit-fill layer FILL-FOREGROUND)
  (plug-in-texloom-heal-selection RUN-NONINTERACTIVE image layer 50 3 0 1)
  (let ((pixel (cadr (gimp-drawable-get-pixel layer 32 32)))
        (port (open-output-file check-out)))
    (display (string-append "healed " (number->string (vector-ref pixel 0)) " "
                            (number->string (vector-ref pixel 1)) " "
                            (number->string (vector-ref pixel 2)))
             port)
    (close-output-port port)))
