; "plug-in-texloom-make-seamless" in batch mode: the band along the edges of a layer whose
; pattern is spoiled there is made again, wrapping, so that the pattern runs across the edges;
; the middle stays; a selection limits the change; a band that leaves no middle is refused.

(define (make-seamless image layer band method)
  (lambda () (plug-in-texloom-make-seamless RUN-NONINTERACTIVE image layer band method)))

; A 36 × 30 layer (whole periods of the pattern) whose band of 6 is painted over.
(define (spoiled-image layer-type)
  (let* ((made (patterned-image 36 30 layer-type))
         (image (car made))
         (layer (cadr made)))
    (fill-outside image layer '(6 6 24 18) (object-colour (layer-bpp layer)))
    made))

(for-each
 (lambda (case)
   (let* ((made (spoiled-image (cadr case)))
          (image (car made))
          (layer (cadr made))
          (name (string-append "make seamless " (car case)))
          (before (snapshot layer)))
     (gimp-image-clean-all image)
     (when (check-succeeds name (make-seamless image layer 6 (caddr case)))
       (let ((after (snapshot layer)))
         (check-unchanged-outside name before after '(0 0 36 30))
         (check-equal (string-append name ": the middle stays") 0
                      (count-in-rect after '(6 6 24 18)
                                     (lambda (x y pixel)
                                       (not (equal? pixel (snapshot-pixel before x y))))))
         (check-pattern name after (whole-rect after) 0 0 (cadddr case))
         (check-no-pixel name after (whole-rect after) (object-colour (layer-bpp layer)))
         (check (string-append name ": a change to undo")
                (= TRUE (car (gimp-image-is-dirty image))))
         (check-no-channel-left name image)))))
 (list (list "RGB, pixel method" RGB-IMAGE 0 0.9)
       (list "grey with alpha, pixel method" GRAYA-IMAGE 0 0.9)
       (list "RGB, patch method" RGB-IMAGE 1 0.6)))

; With a selection, only the selected part of the band changes.
(let* ((made (spoiled-image RGB-IMAGE))
       (image (car made))
       (layer (cadr made))
       (before (snapshot layer)))
  (select-rectangle image 0 0 6 30)
  (when (check-succeeds "make seamless, a selection" (make-seamless image layer 6 0))
    (let ((after (snapshot layer)))
      (check-unchanged-outside "make seamless, a selection" before after '(0 0 6 30))
      (check-pattern "make seamless, a selection" after '(0 0 6 30) 0 0 0.9))))

(let* ((made (patterned-image 20 30 RGB-IMAGE))
       (image (car made))
       (layer (cadr made)))
  (check-refused-cleanly "make seamless, band too wide"
                         "A band of 10 pixels leaves no middle of this 20 × 30 layer to keep."
                         image layer (make-seamless image layer 10 0)))
