; What the control panel's GIMP cases share, on top of harness.scm and texloom-fixtures.scm: the
; 48-byte settings record in both directions, calls of both procedures with a record's settings,
; and the scene they run on.

; The record's layout: six int32 fields, two doubles at 24 and 32, two int32 fields at 40 and 44,
; all in the machine's (little-endian) byte order.
(define record-name "plug-in-texloom-controls")
(define record-size 48)

(define (int32-bytes value)
  (let loop ((v (if (< value 0) (+ value 4294967296) value)) (n 4) (bytes '()))
    (if (= n 0) (reverse bytes) (loop (quotient v 256) (- n 1) (cons (remainder v 256) bytes)))))

(define (bytes-int32 bytes at)
  (let ((v (+ (vector-ref bytes at) (* 256 (vector-ref bytes (+ at 1)))
              (* 65536 (vector-ref bytes (+ at 2))) (* 16777216 (vector-ref bytes (+ at 3))))))
    (if (>= v 2147483648) (- v 4294967296) v)))

; Positive doubles only, which is all the record's two doubles ever hold here.
(define (double-bytes value)
  (let* ((exponent (let fit ((e (inexact->exact (floor (/ (log value) (log 2))))))
                     (cond ((< (/ value (expt 2.0 e)) 1.0) (fit (- e 1)))
                           ((>= (/ value (expt 2.0 e)) 2.0) (fit (+ e 1)))
                           (else e))))
         (fraction (inexact->exact (round (* (- (/ value (expt 2.0 exponent)) 1.0)
                                             4503599627370496.0))))
         (high (+ (* (+ exponent 1023) 16) (quotient fraction 281474976710656))))
    (let loop ((v (remainder fraction 281474976710656)) (n 6) (bytes '()))
      (if (= n 0)
          (append (reverse bytes) (list (remainder high 256) (quotient high 256)))
          (loop (quotient v 256) (- n 1) (cons (remainder v 256) bytes))))))

(define (bytes-double bytes at)
  (let* ((high (+ (vector-ref bytes (+ at 6)) (* 256 (vector-ref bytes (+ at 7)))))
         (exponent (- (quotient (remainder high 32768) 16) 1023))
         (fraction (let loop ((i 5) (v (remainder high 16)))
                     (if (< i 0) v (loop (- i 1) (+ (* v 256) (vector-ref bytes (+ at i))))))))
    (* (if (>= high 32768) -1.0 1.0) (+ 1.0 (/ fraction 4503599627370496.0))
       (expt 2.0 exponent))))

; A record is the list (h_tile v_tile use_border corpus_id input_map_id output_map_id map_weight
; autism neighbours trys).
(define (record-bytes record)
  (list->vector
    (append (int32-bytes (list-ref record 0)) (int32-bytes (list-ref record 1))
            (int32-bytes (list-ref record 2)) (int32-bytes (list-ref record 3))
            (int32-bytes (list-ref record 4)) (int32-bytes (list-ref record 5))
            (double-bytes (list-ref record 6)) (double-bytes (list-ref record 7))
            (int32-bytes (list-ref record 8)) (int32-bytes (list-ref record 9)))))

(define (store-bytes bytes) (gimp-procedural-db-set-data record-name (vector-length bytes) bytes))
(define (store-record record) (store-bytes (record-bytes record)))

; The stored block as a byte vector, or #f when nothing is stored.
(define (stored-bytes)
  (let ((outcome (try-call (lambda () (gimp-procedural-db-get-data record-name)))))
    (if (car outcome) (cadr (cdr outcome)) #f)))

(define (bytes-record bytes)
  (list (bytes-int32 bytes 0) (bytes-int32 bytes 4) (bytes-int32 bytes 8) (bytes-int32 bytes 12)
        (bytes-int32 bytes 16) (bytes-int32 bytes 20) (bytes-double bytes 24)
        (bytes-double bytes 32) (bytes-int32 bytes 40) (bytes-int32 bytes 44)))

(define (stored-record)
  (let ((bytes (stored-bytes)))
    (if (and bytes (= (vector-length bytes) record-size)) (bytes-record bytes) #f)))

; Checks a stored record field by field; the doubles to two decimals, as the dialog shows them.
(define (check-record name expected actual)
  (if (not actual)
      (check name #f "no record stored")
      (for-each (lambda (field e a)
                  (let ((field-name (string-append name " " field)))
                    (if (real? e)
                        (check field-name (< (abs (- a e)) 0.0051) "expected " e ", got " a)
                        (check-equal field-name e a))))
                '("h_tile" "v_tile" "use_border" "corpus_id" "input_map_id" "output_map_id"
                  "map_weight" "autism" "neighbours" "trys")
                expected actual)))

(define default-record (list 0 0 1 -1 -1 -1 0.5 0.117 30 200))

; The argument order of both procedures: vtile before htile, unlike the record.
(define (record-arguments mode image drawable record)
  (append (list mode image drawable (list-ref record 1) (list-ref record 0))
          (list-tail record 2)))

; A call of the control panel, or of the engine, with a record's settings, as try-call's outcome.
(define (controls mode image drawable record)
  (try-call (lambda ()
              (apply plug-in-texloom-controls (record-arguments mode image drawable record)))))
(define (engine mode image drawable record)
  (try-call (lambda () (apply plug-in-texloom (record-arguments mode image drawable record)))))

; What a failed call said after "Procedure execution of NAME failed", so that the failures of the
; two procedures can be compared: "" when it sent no message.
(define (failure-text outcome)
  (if (car outcome)
      "no failure"
      (let* ((text (cdr outcome))
             (marker " failed")
             (end (string-length marker))
             (at (let find ((i 0))
                   (cond ((> (+ i end) (string-length text)) #f)
                         ((string=? (substring text i (+ i end)) marker) i)
                         (else (find (+ i 1)))))))
        (if at (substring text (+ at end) (string-length text)) text))))

(define (pixel drawable x y) (vector->list (cadr (gimp-drawable-get-pixel drawable x y))))

(define (fill drawable rgb)
  (gimp-context-set-foreground rgb)
  (gimp-drawable-fill drawable FILL-FOREGROUND))

; Every listed point of the drawable has the colour rgb.
(define (check-colour name drawable points rgb)
  (for-each (lambda (point)
              (check-equal (string-append name " at " (->string point)) rgb
                           (pixel drawable (car point) (cadr point))))
            points))

(define red '(255 0 0))
(define green '(0 255 0))
(define grey '(128 128 128))

; One image of four RGB layers of one size: the target, filled red, a green texture source and
; two grey map layers, with a square selected in the middle.
(define (make-scene)
  (let* ((image (car (gimp-image-new 24 16 RGB)))
         (layer (lambda (name rgb)
                  (let ((l (add-layer image 24 16 RGB-IMAGE name 0 0))) (fill l rgb) l)))
         (map-in (layer "map-in" grey))
         (map-out (layer "map-out" grey))
         (source (layer "source" green))
         (target (layer "target" red)))
    (select-rectangle image 8 4 8 8)
    (list image target source map-in map-out)))

(define inside-points '((8 4) (15 11) (12 8)))
(define outside-points '((0 0) (7 4) (16 11) (23 15)))

; A layer inside its image whose selection's bounding box covers it, although none of its own
; pixels is selected: the engine has nothing to fill.
(define (make-empty-target)
  (let* ((image (car (gimp-image-new 32 24 RGB)))
         (small (add-layer image 8 8 RGB-IMAGE "small" 12 8)))
    (fill small red)
    (select-rectangle image 0 0 4 4)
    (gimp-image-select-rectangle image CHANNEL-OP-ADD 28 20 4 4)
    (list image small)))

(define empty-target-message
  ": The output layer is empty. Does any selection have visible pixels in the active layer?")

(define (take items n)
  (if (= n 0) '() (cons (car items) (take (cdr items) (- n 1)))))
