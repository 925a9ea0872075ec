; Images and checks for the texloom-filters tests, loaded after the engine's fixtures.
;
; The images carry a periodic pattern whose every pixel tells its phase: (x mod 6, y mod 5) in
; the layer's own coordinates, one colour (or grey level) per phase. So a healed, uncropped or
; rendered pixel can be checked against the pattern, and two neighbours against each other.
; Pixels are read in one call per layer (a snapshot) and painted by filling selections: one
; host call per pixel would make these tests slow.

(define pattern-width 6)
(define pattern-height 5)

; Channel lists for a layer of bpp bytes per pixel: grey or RGB, then alpha if any.
(define (colour-of bpp rgb grey alpha)
  (append (if (>= bpp 3) rgb (list grey)) (if (even? bpp) (list alpha) '())))

(define (phase-colour bpp px py)
  (colour-of bpp (list (+ 10 (* 40 px)) (+ 20 (* 45 py)) 90)
             (+ 5 (* 8 (+ px (* pattern-width py)))) 255))

(define (pattern-at bpp x y)
  (phase-colour bpp (modulo x pattern-width) (modulo y pattern-height)))

; Colours the pattern never uses: the object a heal removes, and texture that must not be taken.
(define (object-colour bpp) (colour-of bpp '(250 0 250) 250 255))
(define (forbidden-colour bpp) (colour-of bpp '(255 0 0) 0 255))

(define (layer-bpp layer) (car (gimp-drawable-bpp layer)))
(define (layer-width layer) (car (gimp-drawable-width layer)))
(define (layer-height layer) (car (gimp-drawable-height layer)))

; A rectangle is (x y width height).
(define (inside? rect x y)
  (and (>= x (car rect)) (< x (+ (car rect) (caddr rect)))
       (>= y (cadr rect)) (< y (+ (cadr rect) (cadddr rect)))))

(define (grow-rect rect by)
  (list (- (car rect) by) (- (cadr rect) by) (+ (caddr rect) by by) (+ (cadddr rect) by by)))

; An image of width × height whose one layer, of the type, holds the pattern. Each is a
; duplicate of one made the first time it is asked for, which then stays open.
(define patterned-originals '())

(define (patterned-original width height layer-type)
  (let* ((key (list width height layer-type))
         (known (assoc key patterned-originals)))
    (if known
        (cdr known)
        (let* ((made (image-with-layer pattern-width pattern-height layer-type))
               (layer (cadr made))
               (bpp (layer-bpp layer)))
          (paint-drawable layer (lambda (x y) (pattern-at bpp x y)))
          (plug-in-tile RUN-NONINTERACTIVE (car made) layer width height FALSE)
          (set! patterned-originals (cons (cons key (car made)) patterned-originals))
          (car made)))))

(define (patterned-image width height layer-type)
  (let ((image (car (gimp-image-duplicate (patterned-original width height layer-type)))))
    (list image (car (gimp-image-get-active-layer image)))))

; Fills the selection of image in layer with colour (a channel list as the layer has them);
; a colour of alpha 0 clears.
(define (fill-selection image layer colour)
  (let ((bpp (layer-bpp layer)))
    (if (and (even? bpp) (= 0 (list-ref colour (- bpp 1))))
        (gimp-drawable-edit-clear layer)
        (begin
          (gimp-context-set-foreground (if (>= bpp 3)
                                           (list (car colour) (cadr colour) (caddr colour))
                                           (list (car colour) (car colour) (car colour))))
          (gimp-drawable-edit-fill layer FILL-FOREGROUND)))))

; Rectangles are in the layer's coordinates.
(define (select-layer-rect image layer operation rect)
  (let ((offsets (gimp-drawable-offsets layer)))
    (gimp-image-select-rectangle image operation (+ (car rect) (car offsets))
                                 (+ (cadr rect) (cadr offsets)) (caddr rect) (cadddr rect))))

(define (fill-rects image layer rects colour)
  (gimp-selection-none image)
  (for-each (lambda (rect) (select-layer-rect image layer CHANNEL-OP-ADD rect)) rects)
  (fill-selection image layer colour)
  (gimp-selection-none image))

(define (fill-outside image layer rect colour)
  (gimp-selection-all image)
  (select-layer-rect image layer CHANNEL-OP-SUBTRACT rect)
  (fill-selection image layer colour)
  (gimp-selection-none image))

; All the pixels of a layer at once: (width height bpp bytes).
(define (snapshot layer)
  (let ((w (layer-width layer)) (h (layer-height layer)))
    (let ((thumbnail (gimp-drawable-sub-thumbnail layer 0 0 w h w h)))
      (list w h (caddr thumbnail) (list-ref thumbnail 4)))))

(define (snapshot-bpp snap) (caddr snap))

(define (snapshot-pixel snap x y)
  (let ((bpp (caddr snap)) (start (* (caddr snap) (+ x (* (car snap) y)))))
    (let loop ((c (- bpp 1)) (acc '()))
      (if (< c 0) acc (loop (- c 1) (cons (vector-ref (cadddr snap) (+ start c)) acc))))))

; How many pixels of rect satisfy (good? x y pixel).
(define (count-in-rect snap rect good?)
  (let ((count 0))
    (do ((y (cadr rect) (+ y 1))) ((= y (+ (cadr rect) (cadddr rect))))
      (do ((x (car rect) (+ x 1))) ((= x (+ (car rect) (caddr rect))))
        (if (good? x y (snapshot-pixel snap x y)) (set! count (+ count 1)))))
    count))

(define (whole-rect snap) (list 0 0 (car snap) (cadr snap)))

; The pattern, shifted by (dx dy), is what rect holds in at least the fraction share of it.
(define (check-pattern name snap rect dx dy share)
  (let ((matches (count-in-rect snap rect
                                (lambda (x y pixel)
                                  (equal? pixel (pattern-at (snapshot-bpp snap) (- x dx)
                                                            (- y dy))))))
        (area (* (caddr rect) (cadddr rect))))
    (check (string-append name ": the pattern") (>= matches (* share area))
           matches " of " area " pixels follow the pattern")))

(define (check-no-pixel name snap rect colour)
  (check-equal (string-append name ": no pixel of " (->string colour)) 0
               (count-in-rect snap rect (lambda (x y pixel) (equal? pixel colour)))))

; Every pixel outside rect is in after what it was in before. Bytes are compared first, since
; a loop per pixel is slow in Script-Fu.
(define (check-unchanged-outside name before after rect)
  (let ((a (cadddr after)) (b (cadddr before)) (bpp (caddr after)) (width (car after))
        (changed 0) (last -1))
    (do ((i 0 (+ i 1))) ((= i (vector-length a)))
      (if (not (= (vector-ref a i) (vector-ref b i)))
          (let ((pixel (quotient i bpp)))
            (if (and (not (= pixel last))
                     (not (inside? rect (modulo pixel width) (quotient pixel width))))
                (set! changed (+ changed 1)))
            (set! last pixel))))
    (check-equal (string-append name ": nothing changed outside") 0 changed)))

; The phase (px . py) of a pattern pixel, or #f for any other.
(define (phase-of bpp pixel)
  (let loop ((i 0))
    (cond ((= i (* pattern-width pattern-height)) #f)
          ((equal? pixel (phase-colour bpp (modulo i pattern-width) (quotient i pattern-width)))
           (cons (modulo i pattern-width) (quotient i pattern-width)))
          (else (loop (+ i 1))))))

(define (image-ids) (vector->list (cadr (gimp-image-list))))

(define (check-no-image-left name images-before)
  (check-equal (string-append name ": no image left behind") images-before (image-ids)))

(define (check-no-channel-left name image)
  (check-equal (string-append name ": no channel left behind") 0
               (car (gimp-image-get-channels image))))

; Checks that thunk fails with message and changes neither the layer, nor the image's size, nor
; the image list, and leaves nothing to undo.
(define (check-refused-cleanly name message image layer thunk)
  (let ((before (snapshot layer))
        (size (list (gimp-image-width image) (gimp-image-height image)))
        (images (image-ids)))
    (gimp-image-clean-all image)
    (check-fails-with name message thunk)
    (check (string-append name ": layer unchanged") (equal? before (snapshot layer)))
    (check (string-append name ": nothing to undo") (= FALSE (car (gimp-image-is-dirty image))))
    (check-equal (string-append name ": image size unchanged") size
                 (list (gimp-image-width image) (gimp-image-height image)))
    (check-no-image-left name images)))

(define (layer-type-name layer-type)
  (cond ((= layer-type RGB-IMAGE) "RGB")
        ((= layer-type RGBA-IMAGE) "RGBA")
        ((= layer-type GRAY-IMAGE) "grey")
        (else "grey with alpha")))

; The bytes of a record of 32-bit integers in this machine's (little-endian) byte order, as the
; filters store their last values.
(define (int32-record . values)
  (apply append
         (map (lambda (n)
                (let ((u (if (< n 0) (+ n 4294967296) n)))
                  (list (modulo u 256) (modulo (quotient u 256) 256)
                        (modulo (quotient u 65536) 256) (quotient u 16777216))))
              values)))

; The method the filters' tests call them with, their last argument: patch by patch (1) unless
; a script run before the checks sets pixel by pixel (0).
(define filter-method 1)
