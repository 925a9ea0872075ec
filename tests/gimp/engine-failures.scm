; "plug-in-texloom" refusing calls: every refusal gives its status and message and leaves the
; target layer as it was.

(define (refused message) (string-append engine-failure message))

(let* ((made (image-with-layer 12 12 RGB-IMAGE))
       (image (car made))
       (target (cadr made))
       (args (texloom-args image target target))
       (gray-made (image-with-layer 12 12 GRAY-IMAGE))
       (gray-layer (cadr gray-made))
       (rgb-map (add-layer image 12 12 RGB-IMAGE "rgb map" 0 0))
       (small-rgb-map (add-layer image 8 12 RGB-IMAGE "narrow map" 0 0))
       (corpus-made (image-with-layer 10 10 RGB-IMAGE))
       (corpus-image (car corpus-made))
       (other-corpus (cadr corpus-made))
       (corpus-map (add-layer corpus-image 10 10 RGB-IMAGE "corpus map" 0 0))
       (indexed (indexed-layer 6 6)))
  (paint-varied target)
  (select-rectangle image 3 3 6 6)

  (check-refused "indexed target" (refused "Incompatible image mode.") indexed
                 (texloom-thunk (texloom-args (car (gimp-item-get-image indexed)) indexed
                                              indexed)))
  (check-refused "indexed target before the run mode" (refused "Incompatible image mode.")
                 indexed
                 (texloom-thunk (with-args (texloom-args (car (gimp-item-get-image indexed))
                                                         indexed indexed)
                                           (list arg-run-mode 7))))
  (check-refused "unknown run mode" (refused "Texloom failed to get parameters.") target
                 (texloom-thunk (with-args args (list arg-run-mode 3))))
  (check-refused "grey texture source for an RGB target"
                 (refused "The input texture and output image must have the same number of color channels.")
                 target (texloom-thunk (with-args args (list arg-corpus gray-layer))))

  ; Texture transfer.
  (check-refused "maps of different modes, of wrong sizes too"
                 (refused "The input and output maps must have the same mode")
                 target (texloom-thunk (with-args args (list arg-inmask small-rgb-map)
                                                  (list arg-outmask gray-layer))))
  (check-refused "input map not of the texture source's size"
                 (refused "The input map should be the same size as the input texture image")
                 target (texloom-thunk (with-args args (list arg-inmask small-rgb-map)
                                                  (list arg-outmask rgb-map))))
  (check-refused "output map not of the target's size"
                 (refused "The output map should be the same size as the output image")
                 target (texloom-thunk (with-args args (list arg-corpus other-corpus)
                                                  (list arg-inmask corpus-map)
                                                  (list arg-outmask small-rgb-map))))

  ; Ids that the host does not check.
  (for-each
   (lambda (row)
     (check-refused (car row) (refused (cadr row)) target
                    (texloom-thunk (apply with-args args (caddr row)))))
   (list
    (list "corpus names no drawable" "The texture source (corpus) is not a drawable."
          (list (list arg-corpus 99999)))
    (list "corpus -1 without a last-settings record"
          "The texture source (corpus) is not a drawable." (list (list arg-corpus -1)))
    (list "indexed corpus" "The texture source (corpus) must be an RGB or grey drawable."
          (list (list arg-corpus indexed)))
    (list "input map names no drawable" "The input map (inmask) is not a drawable."
          (list (list arg-inmask 99999) (list arg-outmask rgb-map)))
    (list "output map names no drawable" "The output map (outmask) is not a drawable."
          (list (list arg-inmask rgb-map) (list arg-outmask -7)))
    (list "indexed input map" "The input map (inmask) must be an RGB or grey drawable."
          (list (list arg-inmask indexed) (list arg-outmask rgb-map)))
    (list "indexed output map" "The output map (outmask) must be an RGB or grey drawable."
          (list (list arg-inmask rgb-map) (list arg-outmask indexed)))
    (list "negative neighbourhood"
          "The neighbourhood size (neighbourhood) must not be negative."
          (list (list arg-neighbourhood -1)))
    (list "negative trys" "The search thoroughness (trys) must not be negative."
          (list (list arg-trys -200)))
    (list "context type above 8" "The context type (use_context) must lie between 0 and 8."
          (list (list arg-use-context 9)))
    (list "negative context type" "The context type (use_context) must lie between 0 and 8."
          (list (list arg-use-context -1)))))

  ; Argument lists that Script-Fu cannot send; the caller hands back the engine's values.
  (for-each
   (lambda (count)
     (check-refused (string-append (number->string count) " arguments")
                    "Procedure execution of plug-in-texloom-test-caller failed: Texloom failed to get parameters."
                    target
                    (lambda () (plug-in-texloom-test-caller RUN-NONINTERACTIVE image target count))))
   '(0 1 2 3 12 14))

  ; What the engine finds empty.
  (let* ((clear (add-layer image 12 12 RGBA-IMAGE "transparent" 0 0))
         (holed (image-with-layer 12 12 RGB-IMAGE))
         (holed-image (car holed))
         (inner (add-layer holed-image 6 6 RGB-IMAGE "inner" 3 3)))
    (gimp-drawable-fill clear FILL-TRANSPARENT)
    (check-refused "texture source wholly transparent"
                   (refused "The texture source is empty. Does any selection include non-transparent pixels?")
                   target (texloom-thunk (with-args args (list arg-corpus clear))))
    ; The selection's bounds cover the layer, its pixels lie in the corners outside it.
    (paint-varied inner)
    (select-rectangle holed-image 0 0 2 2)
    (gimp-image-select-rectangle holed-image CHANNEL-OP-ADD 10 10 2 2)
    (check-refused "selection with no pixel in the layer"
                   (refused "The output layer is empty. Does any selection have visible pixels in the active layer?")
                   inner (texloom-thunk (texloom-args holed-image inner inner))))

  ; Drawables whose pixels GIMP does not let a plug-in change.
  (let* ((group (car (gimp-layer-group-new image)))
         (member-layer (add-layer image 12 12 RGB-IMAGE "in group" 0 0)))
    (gimp-image-insert-layer image group 0 0)
    (gimp-image-reorder-item image member-layer group 0)
    (check-refused "layer group target"
                   (refused "The target is a layer group, whose pixels cannot be changed.")
                   group (texloom-thunk (texloom-args image group target)))
    (gimp-item-set-lock-content target TRUE)
    (check-refused "locked target" (refused "The target's pixels are locked.") target
                   (texloom-thunk args))
    (gimp-item-set-lock-content target FALSE))

  ; Accepted although unusual.
  (check-succeeds "only an input map: no texture transfer, no complaint"
                  (texloom-thunk (with-args args (list arg-inmask 99999))))
  (check-succeeds "neighbourhood above 64 runs as 64"
                  (texloom-thunk (with-args args (list arg-neighbourhood 100)))))

(checks-done)
