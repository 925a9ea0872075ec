; "plug-in-texloom-uncrop" in batch mode: the canvas and the layer grow by the percentage on
; every side, the old layer stays as it was in the middle, and the new border continues the
; pattern outwards.

(define (uncrop image layer percent)
  (lambda () (plug-in-texloom-uncrop RUN-NONINTERACTIVE image layer percent filter-method)))

(define (image-size image)
  (list (car (gimp-image-width image)) (car (gimp-image-height image))))

; Uncrops layer of image by percent and checks the new size (width height), the layer's new
; offsets and the old layer at margins (mx my) inside the new one.
(define (check-uncrop name image layer percent size offsets margins)
  (let ((before (snapshot layer))
        (images (image-ids))
        (mx (car margins))
        (my (cadr margins)))
    (when (check-succeeds name (uncrop image layer percent))
      (let ((after (snapshot layer)))
        (check-equal (string-append name ": image size") size (image-size image))
        (check-equal (string-append name ": layer size")
                     (list (+ (car before) mx mx) (+ (cadr before) my my))
                     (list (car after) (cadr after)))
        (check-equal (string-append name ": layer offsets") offsets (gimp-drawable-offsets layer))
        (check-equal (string-append name ": the old layer in the middle") 0
                     (count-in-rect before (whole-rect before)
                                    (lambda (x y pixel)
                                      (not (equal? pixel (snapshot-pixel after (+ x mx)
                                                                         (+ y my)))))))
        (check-pattern (string-append name ", the new border") after (whole-rect after) mx my
                       0.9)
        (check-no-image-left name images)))))

(let* ((made (patterned-image 36 30 RGB-IMAGE))
       (image (car made)))
  ; 25% of 36 and 30: 9 and 8 pixels (7.5 rounded) on every side.
  (select-rectangle image 4 5 10 6)
  (check-uncrop "uncrop RGB" image (cadr made) 25 '(54 46) '(0 0) '(9 8))
  (check-equal "uncrop RGB: the selection moved with the canvas" '(1 13 13 23 19)
               (gimp-selection-bounds image))
  (check-no-channel-left "uncrop RGB" image))

; A layer with alpha at an offset in a larger image: the canvas grows by the layer's margins and
; the layer keeps its place.
(let* ((made (patterned-image 30 24 GRAYA-IMAGE))
       (image (car made)))
  (gimp-image-resize image 50 40 5 4)
  (check-uncrop "uncrop grey with alpha at an offset" image (cadr made) 10 '(56 44) '(5 4)
                '(3 2)))

(for-each
 (lambda (layer-type)
   (let ((made (patterned-image 20 20 layer-type)))
     (check-uncrop (string-append "uncrop " (layer-type-name layer-type)) (car made) (cadr made)
                   100 '(60 60) '(0 0) '(20 20))))
 (list RGBA-IMAGE GRAY-IMAGE))
