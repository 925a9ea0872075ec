; "plug-in-texloom-heal-selection" in batch mode: holes in the pattern come back as the pattern,
; taken only from where the settings say, and nothing else changes or stays behind.

(define (heal image layer sampling-width sample-from fill-order)
  (lambda ()
    (plug-in-texloom-heal-selection RUN-NONINTERACTIVE image layer sampling-width sample-from
                                    fill-order filter-method)))

; Heals the selected hole (layer coordinates) of image and checks what came of it; may-change is
; the part of the layer that may change.
(define (check-heal name image layer hole may-change settings share)
  (let ((before (snapshot layer))
        (images (image-ids)))
    (gimp-image-clean-all image)
    (when (check-succeeds name (apply heal image layer settings))
      (let ((after (snapshot layer)))
        (check (string-append name ": a change to undo") (= TRUE (car (gimp-image-is-dirty image))))
        (check-pattern name after hole 0 0 share)
        (check-no-pixel name after hole (object-colour (layer-bpp layer)))
        (check-unchanged-outside name before after may-change)
        (check-no-image-left name images)
        (check-no-channel-left name image)))))

; A 60 × 50 patterned layer of the type with an object in the hole (24, 20, 10 × 8), selected.
(define heal-hole '(24 20 10 8))

(define (image-with-object layer-type)
  (let* ((made (patterned-image 60 50 layer-type))
         (image (car made))
         (layer (cadr made)))
    (fill-rects image layer (list heal-hole) (object-colour (layer-bpp layer)))
    (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
    made))

; Each way of sampling takes texture only from its band, which reaches the sampling width (12)
; in the sampled directions and only the neighbourhood (4) in the others: texture painted beyond
; that must not appear in the hole.
(for-each
 (lambda (case)
   (let* ((made (image-with-object RGB-IMAGE))
          (image (car made))
          (layer (cadr made))
          (forbidden (forbidden-colour (layer-bpp layer)))
          (name (string-append "heal sampling " (car case))))
     (if (= (cadr case) 0)
         (fill-outside image layer (grow-rect heal-hole 12) forbidden)
         (fill-rects image layer (caddr case) forbidden))
     (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
     (check-heal name image layer heal-hole heal-hole (list 12 (cadr case) 0) 0.9)
     (check-no-pixel name (snapshot layer) heal-hole forbidden)))
 (list (list "all around" 0 '())
       (list "the sides only" 1 '((12 8 34 8) (12 32 34 8)))
       (list "above and below only" 2 '((12 8 8 32) (38 8 8 32)))))

; Sampled from the whole layer, a heal takes texture that lies beyond every band: with the 12
; pixels around the hole made transparent, a band of 12 holds nothing usable and is refused, the
; whole layer fills the hole from farther out (with no edge to continue, in no phase of its own).
(let* ((made (image-with-object RGBA-IMAGE))
       (image (car made))
       (layer (cadr made))
       (name "heal from the whole layer"))
  (fill-rects image layer (list (grow-rect heal-hole 12)) '(0 0 0 0))
  (fill-rects image layer (list heal-hole) (object-colour 4))
  (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
  (check-refused-cleanly
   "heal from a band inside the transparent ring"
   "The texture source is empty. Does any selection include non-transparent pixels?" image layer
   (heal image layer 12 0 0))
  (let ((before (snapshot layer)))
    (when (check-succeeds name (heal image layer 12 3 0))
      (let ((after (snapshot layer)))
        (check-no-pixel name after heal-hole (object-colour 4))
        (check-unchanged-outside name before after heal-hole)))))

; Every filling order, and every layer type, brings the pattern back.
(for-each
 (lambda (order)
   (let ((made (image-with-object RGB-IMAGE)))
     (check-heal (string-append "heal filling order " (number->string order)) (car made)
                 (cadr made) heal-hole heal-hole (list 12 0 order) 0.9)))
 '(0 1 2))

(for-each
 (lambda (layer-type)
   (let ((made (image-with-object layer-type)))
     (check-heal (string-append "heal " (layer-type-name layer-type)) (car made) (cadr made)
                 heal-hole heal-hole (list 12 0 0) 0.9)))
 (list RGBA-IMAGE GRAY-IMAGE GRAYA-IMAGE))

; A layer at an offset in a larger image, with a second hole that runs over the layer's left
; edge; the selection is in image coordinates.
(let* ((made (patterned-image 60 50 RGBA-IMAGE))
       (image (car made))
       (layer (cadr made))
       (edge-hole '(0 30 6 6)))
  (gimp-image-resize image 90 70 11 7)
  (fill-rects image layer (list heal-hole edge-hole) (object-colour 4))
  (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
  (select-layer-rect image layer CHANNEL-OP-ADD '(-9 30 15 6))
  (let ((before (snapshot layer)))
    (when (check-succeeds "heal at an offset" (heal image layer 12 0 1))
      (let ((after (snapshot layer)))
        (check-pattern "heal at an offset" after heal-hole 0 0 0.9)
        (check-pattern "heal at an offset, the edge" after edge-hole 0 0 0.9)
        (check-unchanged-outside "heal at an offset, between the holes" before after
                                 '(0 20 34 16))))))

; A soft selection over an object on a flat grey (100), which is all the engine can fill with:
; pixels the selection does not touch stay as they were, those it fully selects become the grey,
; and in the object those it selects in part blend the object (250) with the grey.
(let* ((made (image-with-layer 60 50 GRAY-IMAGE))
       (image (car made))
       (layer (cadr made))
       (selected (lambda (x y) (car (gimp-selection-value image x y)))))
  (fill-outside image layer '(0 0 0 0) '(100))
  (fill-rects image layer (list heal-hole) '(250))
  (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
  (gimp-selection-feather image 3)
  (let ((before (snapshot layer)))
    (when (check-succeeds "heal a feathered selection" (heal image layer 10 0 0))
      (let* ((after (snapshot layer))
             (wrong (lambda (rect good?)
                      (count-in-rect after rect
                                     (lambda (x y pixel)
                                       (not (good? (selected x y) (car pixel))))))))
        (check-unchanged-outside "heal a feathered selection" before after (grow-rect heal-hole 3))
        (check-equal "heal a feathered selection: fully selected pixels are filled" 0
                     (wrong (grow-rect heal-hole 3)
                            (lambda (s value) (or (< s 255) (= value 100)))))
        (check-equal "heal a feathered selection: partly selected pixels are blended" 0
                     (wrong heal-hole (lambda (s value) (or (= s 255) (< 100 value 250)))))))))

; When the band holds no usable texture the engine's own message comes back, and nothing
; changes or stays behind.
(let* ((made (image-with-object RGBA-IMAGE))
       (image (car made))
       (layer (cadr made)))
  (fill-outside image layer heal-hole '(0 0 0 0))
  (select-layer-rect image layer CHANNEL-OP-REPLACE heal-hole)
  (check-refused-cleanly
   "heal with a transparent band"
   "The texture source is empty. Does any selection include non-transparent pixels?" image layer
   (heal image layer 5 0 0))
  (check-no-channel-left "heal with a transparent band" image))
