; "plug-in-texloom-render-texture" in batch mode: a new image of the size asked for, filled with
; texture like the selection, tileable when asked; the user's image is only read.

(define (render image layer width height tileable)
  (lambda ()
    (plug-in-texloom-render-texture RUN-NONINTERACTIVE image layer width height tileable
                                    filter-method)))

; How many neighbour pairs across the seams that tiling the texture makes (its right edge
; against its left, its bottom against its top) continue the pattern as neighbours inside it do.
(define (seam-pairs-continuing snap)
  (let* ((w (car snap)) (h (cadr snap)) (bpp (snapshot-bpp snap))
         (continues? (lambda (a b dx dy)
                       (let ((pa (phase-of bpp a)) (pb (phase-of bpp b)))
                         (and pa pb
                              (= (cdr pb) (modulo (+ (cdr pa) dy) pattern-height))
                              (= (car pb) (modulo (+ (car pa) dx) pattern-width))))))
         (count 0))
    (do ((y 0 (+ y 1))) ((= y h))
      (if (continues? (snapshot-pixel snap (- w 1) y) (snapshot-pixel snap 0 y) 1 0)
          (set! count (+ count 1))))
    (do ((x 0 (+ x 1))) ((= x w))
      (if (continues? (snapshot-pixel snap x (- h 1)) (snapshot-pixel snap x 0) 0 1)
          (set! count (+ count 1))))
    count))

; Renders from layer of image and checks the new image; returns its snapshot, or #f.
(define (check-render name image layer width height tileable)
  (let ((images (image-ids))
        (outcome (try-call (render image layer width height tileable))))
    (check (string-append name ": succeeds") (car outcome) (cdr outcome))
    (gimp-image-clean-all image)
    (if (car outcome)
        (let* ((texture (cadr outcome))
               (layers (gimp-image-get-layers texture))
               (snap (snapshot (vector-ref (cadr layers) 0))))
          (check-equal (string-append name ": one new image") (cons texture images) (image-ids))
          (check-equal (string-append name ": one layer") 1 (car layers))
          (check-equal (string-append name ": size") (list width height)
                       (list (car snap) (cadr snap)))
          (check-equal (string-append name ": base type") (car (gimp-image-base-type image))
                       (car (gimp-image-base-type texture)))
          (check (string-append name ": the new image is clean")
                 (= FALSE (car (gimp-image-is-dirty texture))))
          (gimp-image-delete texture)
          snap)
        #f)))

(let* ((made (patterned-image 48 40 RGB-IMAGE))
       (image (car made))
       (layer (cadr made))
       (before (snapshot layer)))
  (select-rectangle image 7 6 18 15)
  (gimp-image-clean-all image)
  ; Sizes that hold no whole number of periods: an untileable pattern breaks at the seams, a
  ; tileable texture continues across them (and breaks somewhere inside instead).
  (let ((tiled (check-render "render tileable" image layer 27 23 TRUE))
        (untiled (check-render "render" image layer 27 23 FALSE))
        (seams (+ 27 23)))
    (when (and tiled untiled)
      (check-pattern "render tileable: the texture" tiled (whole-rect tiled) 0 0 0)
      ; A small render breaks inside somewhere: more than half of the seam pairs continue in
      ; most runs, but a run may fall just short, while an untiled one stays far below.
      (check "render tileable: the seams continue the pattern"
             (>= (seam-pairs-continuing tiled) (* 0.4 seams))
             (seam-pairs-continuing tiled) " of " seams " pairs")
      (check "render: the seams break the pattern"
             (<= (seam-pairs-continuing untiled) (* 0.2 seams))
             (seam-pairs-continuing untiled) " of " seams " pairs")))
  (check "render: the user's image is unchanged"
         (and (= FALSE (car (gimp-image-is-dirty image))) (equal? before (snapshot layer)))))

; Without a selection the whole layer is the sample; every pixel comes from it.
(let* ((made (patterned-image 30 20 GRAYA-IMAGE))
       (snap (check-render "render grey without a selection" (car made) (cadr made) 40 30 FALSE)))
  (when snap
    (check-equal "render grey without a selection: every pixel is the sample's" 0
                 (count-in-rect snap (whole-rect snap)
                                (lambda (x y pixel) (not (phase-of 1 pixel)))))))

; A transparent sample: the engine's message, and no image left behind.
(let* ((made (patterned-image 30 20 RGBA-IMAGE))
       (image (car made))
       (layer (cadr made)))
  (fill-rects image layer '((0 0 10 10)) '(0 0 0 0))
  (select-rectangle image 0 0 10 10)
  (check-refused-cleanly
   "render a transparent sample"
   "The texture source is empty. Does any selection include non-transparent pixels?" image layer
   (render image layer 20 20 FALSE)))
