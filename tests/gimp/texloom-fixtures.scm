; Calls of "plug-in-texloom" and the small images that the engine procedure's tests run on.

; Positions in the argument list.
(define arg-run-mode 0)
(define arg-vtile 3)
(define arg-htile 4)
(define arg-use-context 5)
(define arg-corpus 6)
(define arg-inmask 7)
(define arg-outmask 8)
(define arg-map-weight 9)
(define arg-neighbourhood 11)
(define arg-trys 12)

(define engine-failure "Procedure execution of plug-in-texloom failed: ")

; A non-interactive call on drawable with the default settings and the given texture source.
(define (texloom-args image drawable corpus)
  (list RUN-NONINTERACTIVE image drawable 0 0 1 corpus -1 -1 0.5 0.117 30 200))

(define (replace-at items index value)
  (if (= index 0)
      (cons value (cdr items))
      (cons (car items) (replace-at (cdr items) (- index 1) value))))

; args with each (index value) of changes applied.
(define (with-args args . changes)
  (if (null? changes)
      args
      (apply with-args (replace-at args (caar changes) (cadar changes)) (cdr changes))))

(define (texloom-thunk args)
  (lambda () (apply plug-in-texloom args)))

(define (base-type-of layer-type)
  (cond ((or (= layer-type RGB-IMAGE) (= layer-type RGBA-IMAGE)) RGB)
        ((or (= layer-type GRAY-IMAGE) (= layer-type GRAYA-IMAGE)) GRAY)
        (else INDEXED)))

(define (add-layer image width height layer-type name x y)
  (let ((layer (car (gimp-layer-new image width height layer-type name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer image layer 0 -1)
    (gimp-layer-set-offsets layer x y)
    layer))

; A new image of the layer type's base type holding one layer of that type; returns both.
(define (image-with-layer width height layer-type)
  (let* ((image (car (gimp-image-new width height (base-type-of layer-type))))
         (layer (add-layer image width height layer-type "target" 0 0)))
    (list image layer)))

; An indexed image's only layer, made from an RGB image.
(define (indexed-layer width height)
  (let* ((made (image-with-layer width height RGB-IMAGE))
         (image (car made)))
    (paint-drawable (cadr made) (lambda (x y) (list (* 20 x) (* 20 y) 90)))
    (gimp-image-convert-indexed image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 16 FALSE
                                FALSE "")
    (car (gimp-image-get-active-drawable image))))

; The channels of a pixel for a layer with the given colour and alpha channel counts.
(define (pixel-of color-channels alpha? rgb alpha)
  (append (if (= color-channels 3) rgb (list (car rgb))) (if alpha? (list alpha) '())))

(define (layer-color-channels layer)
  (if (= (car (gimp-drawable-is-rgb layer)) TRUE) 3 1))

(define (layer-alpha? layer)
  (= (car (gimp-drawable-has-alpha layer)) TRUE))

; Paints a layer with a colour that changes with the position and, when it has alpha, with
; alpha values that change too (never 0).
(define (paint-varied layer)
  (let ((n (layer-color-channels layer)) (alpha? (layer-alpha? layer)))
    (paint-drawable layer (lambda (x y) (pixel-of n alpha? (list (+ 10 (* 9 x)) (+ 12 (* 7 y))
                                                                 (+ 100 x y))
                                                  (- 250 (* 11 x) y))))))

; Paints a layer as a checkerboard of the two colours, opaque.
(define (paint-checker layer rgb1 rgb2)
  (let ((n (layer-color-channels layer)) (alpha? (layer-alpha? layer)))
    (paint-drawable layer (lambda (x y) (pixel-of n alpha? (if (even? (+ x y)) rgb1 rgb2) 255)))))

(define (select-rectangle image x y w h)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE x y w h))

; Checks that thunk fails with the engine procedure's message and leaves drawable unchanged.
(define (check-refused name message drawable thunk)
  (let ((before (drawable-pixels drawable)))
    (check-fails-with name message thunk)
    (check (string-append name ": layer unchanged") (equal? before (drawable-pixels drawable)))))
