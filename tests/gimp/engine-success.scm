; "plug-in-texloom" synthesizing: every unselected pixel and every alpha value stays byte for byte
; as it was, and every selected pixel takes a colour from the texture source.

(define color-1 '(20 200 40))
(define color-2 '(200 30 60))
(define blue '(30 40 220))

(define (inside? x y rect)
  (and (>= x (car rect)) (< x (+ (car rect) (caddr rect)))
       (>= y (cadr rect)) (< y (+ (cadr rect) (cadddr rect)))))

(define (take items n)
  (if (= n 0) '() (cons (car items) (take (cdr items) (- n 1)))))

; Compares a layer's pixels after synthesis with those before: outside rect (layer
; coordinates) they are the same; inside, the first color-bytes bytes are one of colors and the
; rest (alpha) is the same.
(define (check-synthesized-bytes name layer before rect color-bytes colors)
  (let ((w (car (gimp-drawable-width layer)))
        (moved 0) (foreign 0) (alpha-changed 0) (synthesized 0))
    (let loop ((i 0) (old before) (new (drawable-pixels layer)))
      (if (pair? old)
          (let ((x (modulo i w)) (y (quotient i w)))
            (if (inside? x y rect)
                (begin
                  (set! synthesized (+ synthesized 1))
                  (if (not (member (take (car new) color-bytes) colors))
                      (set! foreign (+ foreign 1)))
                  (if (not (equal? (list-tail (car new) color-bytes)
                                   (list-tail (car old) color-bytes)))
                      (set! alpha-changed (+ alpha-changed 1))))
                (if (not (equal? (car new) (car old))) (set! moved (+ moved 1))))
            (loop (+ i 1) (cdr old) (cdr new)))))
    (check (string-append name ": unselected pixels unchanged") (= moved 0) moved " changed")
    (check (string-append name ": alpha unchanged") (= alpha-changed 0) alpha-changed " changed")
    (check (string-append name ": colours from the texture source") (= foreign 0)
           foreign " of " synthesized " selected pixels have other colours")))

; The same for an 8-bit layer, with colors as RGB triples.
(define (check-synthesized name layer before rect colors)
  (let ((n (layer-color-channels layer)))
    (check-synthesized-bytes name layer before rect n
                             (map (lambda (rgb) (pixel-of n #f rgb 0)) colors))))

; Target and texture source in one image, sharing its selection.
(define (check-layer-type name layer-type)
  (let* ((made (image-with-layer 12 12 layer-type))
         (image (car made))
         (target (cadr made))
         (corpus (add-layer image 12 12 layer-type "corpus" 0 0)))
    (paint-varied target)
    (paint-checker corpus color-1 color-2)
    (select-rectangle image 3 3 6 6)
    (let ((before (drawable-pixels target)))
      (if (check-succeeds name (texloom-thunk (texloom-args image target corpus)))
          (check-synthesized name target before '(3 3 6 6) (list color-1 color-2))))))

(check-layer-type "RGB" RGB-IMAGE)
(check-layer-type "RGBA" RGBA-IMAGE)
(check-layer-type "grey" GRAY-IMAGE)
(check-layer-type "grey with alpha" GRAYA-IMAGE)

; A layer at (6, 4) in its image: the selection at image (8, 6) is layer (2, 2).
(let* ((image (car (gimp-image-new 20 20 RGB)))
       (corpus (add-layer image 20 20 RGB-IMAGE "corpus" 0 0))
       (target (add-layer image 10 10 RGBA-IMAGE "offset target" 6 4)))
  (paint-varied target)
  (paint-checker corpus color-1 color-2)
  (select-rectangle image 8 6 5 5)
  (let ((before (drawable-pixels target)))
    (if (check-succeeds "offset layer" (texloom-thunk (texloom-args image target corpus)))
        (check-synthesized "offset layer" target before '(2 2 5 5) (list color-1 color-2)))))

; A texture source in another image, whose own selection keeps out its blue half.
(let* ((made (image-with-layer 12 12 RGB-IMAGE))
       (image (car made))
       (target (cadr made))
       (source-made (image-with-layer 12 12 RGB-IMAGE))
       (source-image (car source-made))
       (source (cadr source-made)))
  (paint-varied target)
  (select-rectangle image 3 3 6 6)
  (paint-drawable source (lambda (x y) (cond ((>= x 6) blue) ((even? (+ x y)) color-1)
                                             (else color-2))))
  (select-rectangle source-image 0 0 6 12)
  (let ((before (drawable-pixels target)))
    (if (check-succeeds "texture source in another image"
                        (texloom-thunk (texloom-args image target source)))
        (check-synthesized "texture source in another image" target before '(3 3 6 6)
                           (list color-1 color-2)))))

; Texture transfer: the source's left half is red where its map is black, its right half blue
; where its map is white; the target's map is white at the top and black at the bottom.
(let* ((made (image-with-layer 12 12 RGB-IMAGE))
       (image (car made))
       (target (cadr made))
       (out-map (add-layer image 12 12 RGB-IMAGE "output map" 0 0))
       (source-made (image-with-layer 12 12 RGB-IMAGE))
       (source-image (car source-made))
       (source (cadr source-made))
       (in-map (add-layer source-image 12 12 RGB-IMAGE "input map" 0 0))
       (red '(220 30 30))
       (white '(255 255 255))
       (black '(0 0 0)))
  (paint-varied target)
  (paint-drawable source (lambda (x y) (if (< x 6) red blue)))
  (paint-drawable in-map (lambda (x y) (if (< x 6) black white)))
  (paint-drawable out-map (lambda (x y) (if (< y 6) white black)))
  (if (check-succeeds "texture transfer"
                      (texloom-thunk (with-args (texloom-args image target source)
                                                (list arg-inmask in-map)
                                                (list arg-outmask out-map)
                                                (list arg-map-weight 0.9))))
      (let loop ((i 0) (pixels (drawable-pixels target)) (follows 0))
        (if (pair? pixels)
            (loop (+ i 1) (cdr pixels)
                  (if (equal? (car pixels) (if (< (quotient i 12) 6) blue red)) (+ follows 1)
                      follows))
            (check "texture transfer follows the maps" (>= follows 130)
                   follows " of 144 pixels follow the maps")))))

; A 16-bit image: the host hands the plug-in 8-bit pixels, and the pixels outside the selection
; keep their full precision all the same. Pixels read back with 2 bytes per channel here.
(let* ((image (car (gimp-image-new-with-precision 12 12 RGB PRECISION-U16-GAMMA)))
       (target (add-layer image 12 12 RGB-IMAGE "16-bit target" 0 0))
       (corpus (add-layer image 12 12 RGB-IMAGE "corpus" 0 0)))
  (gimp-context-set-foreground '(0 0 0))
  (gimp-context-set-background '(255 255 255))
  (gimp-context-set-gradient-fg-bg-rgb)
  (gimp-drawable-edit-gradient-fill target GRADIENT-LINEAR 0 FALSE 1 0 FALSE 0 0 11 7)
  (gimp-context-set-foreground color-1)
  (gimp-drawable-fill corpus FILL-FOREGROUND)
  (select-rectangle image 3 3 6 6)
  (let ((before (drawable-pixels target))
        (corpus-color (car (drawable-pixels corpus))))
    (check-equal "16-bit image: two bytes per channel" 6 (length corpus-color))
    (if (check-succeeds "16-bit image" (texloom-thunk (texloom-args image target corpus)))
        (check-synthesized-bytes "16-bit image" target before '(3 3 6 6) 6 (list corpus-color)))))

; An erased area keeps a colour nobody sees (magenta here): it never shows in an opaque
; pixel of the result, in any filling order, with a copy of the layer as the texture source.
(define hidden '(255 0 255 0))

(define (paint-with-erased-box layer)
  (paint-drawable layer (lambda (x y)
                          (if (and (>= x 6) (< x 20) (>= y 4) (< y 14)) hidden
                              (list (+ 10 (* 7 x)) (+ 20 (* 5 y)) (modulo (* x y) 200) 255)))))

(define (count-shown-hidden pixels)
  (let loop ((pixels pixels) (shown 0))
    (if (pair? pixels)
        (loop (cdr pixels)
              (if (and (equal? (take (car pixels) 3) (take hidden 3)) (> (cadddr (car pixels)) 0))
                  (+ shown 1) shown))
        shown)))

(let* ((made (image-with-layer 32 24 RGBA-IMAGE))
       (image (car made))
       (layer (cadr made))
       (source-image (car (gimp-image-new 32 24 RGB)))
       (source (car (gimp-layer-new-from-drawable layer source-image))))
  (paint-with-erased-box layer)
  (gimp-image-insert-layer source-image source 0 -1)
  (paint-with-erased-box source)
  (select-rectangle image 12 8 16 12)
  (select-rectangle source-image 12 8 16 12)
  (gimp-selection-invert source-image)
  (check-equal "erased box: its colour is kept" hidden
               (list-ref (drawable-pixels source) (+ 6 (* 4 32))))
  (let loop ((run 0) (shown 0) (failed 0))
    (if (< run 24)
        (let ((copy (car (gimp-layer-copy layer TRUE))))
          (gimp-image-insert-layer image copy 0 -1)
          (if (not (car (try-call (texloom-thunk
                                   (with-args (texloom-args image copy source)
                                              (list arg-use-context (+ 1 (modulo run 8))))))))
              (set! failed (+ failed 1)))
          (let ((now (count-shown-hidden (drawable-pixels copy))))
            (gimp-image-remove-layer image copy)
            (loop (+ run 1) (+ shown now) failed)))
        (begin
          (check-equal "erased box: every run succeeds" 0 failed)
          (check "erased box: no opaque pixel shows its colour" (= shown 0)
                 shown " opaque pixels in 24 runs")))))

(checks-done)
