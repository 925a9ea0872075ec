; Every bad call of the three filters gives its message and changes nothing.

(define heal-proc "plug-in-texloom-heal-selection")
(define uncrop-proc "plug-in-texloom-uncrop")
(define render-proc "plug-in-texloom-render-texture")

(define (refused-by proc) (string-append "Procedure execution of " proc " failed"))

; (name procedure run-mode arguments-after-the-drawable expected-message)
(define (check-refusals image layer cases)
  (for-each
   (lambda (c)
     (let ((proc (cadr c)) (run-mode (caddr c)) (args (cadddr c)) (message (list-ref c 4)))
       (check-refused-cleanly (car c) message image layer
                              (lambda ()
                                (apply (eval (string->symbol proc)) run-mode image layer args)))))
   cases))

(let* ((made (patterned-image 30 20 RGB-IMAGE))
       (image (car made))
       (layer (cadr made))
       (n RUN-NONINTERACTIVE))
  (select-rectangle image 10 5 6 6)
  (check-refusals
   image layer
   (list (list "heal, sampling width 0" heal-proc n '(0 0 0 1)
               "sampling-width must be 1 to 10000, not 0.")
         (list "heal, sampling width 10001" heal-proc n '(10001 0 0 1)
               "sampling-width must be 1 to 10000, not 10001.")
         (list "heal, sample from 4" heal-proc n '(50 4 0 1)
               (string-append "sample-from must be 0 (all around), 1 (the sides only), "
                              "2 (above and below only) or 3 (the whole layer), not 4."))
         (list "heal, sample from -1" heal-proc n '(50 -1 0 1)
               (string-append "sample-from must be 0 (all around), 1 (the sides only), "
                              "2 (above and below only) or 3 (the whole layer), not -1."))
         (list "heal, filling order 3" heal-proc n '(50 0 3 1)
               (string-append "fill-order must be 0 (random), 1 (inwards from the edge) or "
                              "2 (outwards from the centre), not 3."))
         (list "uncrop, 0 percent" uncrop-proc n '(0 1) "percent must be 1 to 100, not 0.")
         (list "uncrop, 101 percent" uncrop-proc n '(101 1) "percent must be 1 to 100, not 101.")
         (list "render, width 0" render-proc n '(0 10 0 1) "width must be 1 to 10000, not 0.")
         (list "render, height 10001" render-proc n '(10 10001 0 1)
               "height must be 1 to 10000, not 10001.")
         (list "render, tileable 2" render-proc n '(10 10 2 1) "tileable must be 0 or 1, not 2.")
         (list "heal, method 2" heal-proc n '(50 0 0 2)
               (string-append "method must be 0 (pixel by pixel) or "
                              "1 (patch by patch (keeps structure)), not 2."))
         (list "render, method -1" render-proc n '(10 10 0 -1)
               (string-append "method must be 0 (pixel by pixel) or "
                              "1 (patch by patch (keeps structure)), not -1."))
         (list "heal, run mode 7" heal-proc 7 '(50 0 0 1) "Unknown run mode 7.")
         (list "uncrop, run mode -1" uncrop-proc -1 '(20 1) "Unknown run mode -1.")))

  ; Where the selection leaves the filters nothing to work with.
  (gimp-selection-none image)
  (check-refusals image layer
                  (list (list "heal without a selection" heal-proc n '(50 0 0 1)
                              "Heal Selection needs a selection that covers part of the layer.")))
  (gimp-image-resize image 60 40 0 0)
  (select-rectangle image 40 25 10 10)
  (check-refusals image layer
                  (list (list "heal, the selection beside the layer" heal-proc n '(50 0 0 1)
                              "Heal Selection needs a selection that covers part of the layer.")
                        (list "render, the selection beside the layer" render-proc n '(10 10 0 1)
                              "The selection does not cover any of the layer.")))

  ; A drawable of another image.
  (let ((other (cadr (patterned-image 10 10 RGB-IMAGE))))
    (for-each
     (lambda (c)
       (check-refused-cleanly (string-append (car c) ", a drawable of another image")
                              "The drawable does not belong to the image." image layer
                              (lambda () (apply (eval (string->symbol (cadr c))) n image other
                                                (caddr c)))))
     (list (list "heal" heal-proc '(50 0 0 1)) (list "uncrop" uncrop-proc '(20 1))
           (list "render" render-proc '(10 10 0 1))))))

; Drawables the filters cannot work on, with every filter.
(define (check-every-filter-refuses name image drawable message)
  (for-each
   (lambda (c)
     (check-refused-cleanly (string-append (car c) ", " name) message image drawable
                            (lambda () (apply (eval (string->symbol (cadr c))) RUN-NONINTERACTIVE
                                              image drawable (caddr c)))))
   (list (list "heal" heal-proc '(50 0 0 1)) (list "uncrop" uncrop-proc '(20 1))
         (list "render" render-proc '(10 10 0 1)))))

(let* ((indexed (indexed-layer 12 12))
       (image (car (gimp-item-get-image indexed))))
  (select-rectangle image 2 2 4 4)
  (check-every-filter-refuses "an indexed layer" image indexed
                              "Texloom works on RGB and grey images only."))

(let* ((made (patterned-image 20 20 RGB-IMAGE))
       (image (car made))
       (group (car (gimp-layer-group-new image))))
  (gimp-image-insert-layer image group 0 0)
  (select-rectangle image 2 2 4 4)
  (check-every-filter-refuses "a layer group" image group
                              "Texloom cannot work on a layer group; choose one of its layers."))

; Locked pixels are refused by the filters that write them; Render Texture only reads them.
(let* ((made (patterned-image 20 20 RGB-IMAGE))
       (image (car made))
       (layer (cadr made)))
  (select-rectangle image 2 2 4 4)
  (gimp-item-set-lock-content layer TRUE)
  (check-refusals image layer
                  (list (list "heal, locked pixels" heal-proc RUN-NONINTERACTIVE '(50 0 0 1)
                              "The layer's pixels are locked.")
                        (list "uncrop, locked pixels" uncrop-proc RUN-NONINTERACTIVE '(20 1)
                              "The layer's pixels are locked.")))
  (check-succeeds "render, locked pixels"
                  (lambda () (plug-in-texloom-render-texture RUN-NONINTERACTIVE image layer 8 8 0 1)))
  (gimp-item-set-lock-content layer FALSE)
  (gimp-item-set-lock-position layer TRUE)
  (check-refusals image layer
                  (list (list "uncrop, locked position" uncrop-proc RUN-NONINTERACTIVE '(20 1)
                              "The layer's position and size are locked."))))

; Uncrop grows a layer: a channel is refused.
(let* ((made (patterned-image 20 20 GRAY-IMAGE))
       (image (car made))
       (channel (car (gimp-channel-new image 20 20 "channel" 50 '(0 0 0)))))
  (gimp-image-insert-channel image channel 0 0)
  (check-refused-cleanly "uncrop, a channel"
                         "Uncrop works on a layer; anchor a floating selection first." image
                         channel (lambda () (plug-in-texloom-uncrop RUN-NONINTERACTIVE image channel
                                                                    20 1))))

; Run interactively without a display, the dialog cannot open: a message, not a crash.
(let* ((made (patterned-image 20 20 RGB-IMAGE))
       (image (car made))
       (layer (cadr made)))
  (select-rectangle image 2 2 4 4)
  (check-refused-cleanly "heal, no display" "Texloom cannot show its dialog: no display is available."
                         image layer
                         (lambda () (plug-in-texloom-heal-selection RUN-INTERACTIVE image layer 50 0 0 1))))
