; Shared by the control panel's GIMP cases: result reporting, error capture, the 48-byte settings
; record in both directions, and pixel checks. The harness defines results-file before loading.

(define results (open-output-file results-file))
(define (say . items)
  (for-each (lambda (item) (display item results)) items)
  (newline results))

(define (check name actual expected)
  (if (equal? actual expected)
      (say "ok " name)
      (say "FAIL " name ": got " actual ", expected " expected)))

(define (check-near name actual expected tolerance)
  (if (and (number? actual) (<= (abs (- actual expected)) tolerance))
      (say "ok " name)
      (say "FAIL " name ": got " actual ", expected " expected " within " tolerance)))

(define (finish)
  (say "DONE")
  (close-output-port results))

; Runs thunk; gives (ok . values) or (error message), so that a failing procedure call becomes a
; value that a case can look at instead of ending the script.
(define (try thunk)
  (call/cc
    (lambda (return)
      (let ((previous *error-hook*))
        (set! *error-hook*
              (lambda args (set! *error-hook* previous) (return (list 'error (car args)))))
        (let ((values (thunk)))
          (set! *error-hook* previous)
          (cons 'ok values))))))

(define (succeeded? outcome) (eq? (car outcome) 'ok))

; What a failed call said after "Procedure execution of NAME failed", so that the outcomes of two
; procedures can be compared: "" when it sent no message.
(define (failure-text outcome)
  (if (succeeded? outcome)
      "no failure"
      (let* ((text (cadr outcome))
             (marker " failed")
             (at (let find ((i 0))
                   (cond ((> (+ i (string-length marker)) (string-length text)) #f)
                         ((string=? (substring text i (+ i (string-length marker))) marker) i)
                         (else (find (+ i 1)))))))
        (if at (substring text (+ at (string-length marker)) (string-length text)) text))))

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
  (let ((outcome (try (lambda () (gimp-procedural-db-get-data record-name)))))
    (if (succeeded? outcome) (caddr outcome) #f)))

(define (bytes-record bytes)
  (list (bytes-int32 bytes 0) (bytes-int32 bytes 4) (bytes-int32 bytes 8) (bytes-int32 bytes 12)
        (bytes-int32 bytes 16) (bytes-int32 bytes 20) (bytes-double bytes 24)
        (bytes-double bytes 32) (bytes-int32 bytes 40) (bytes-int32 bytes 44)))

(define (stored-record)
  (let ((bytes (stored-bytes)))
    (if (and bytes (= (vector-length bytes) record-size)) (bytes-record bytes) #f)))

; Checks a stored record field by field; the doubles to two decimals, as the dialog shows them.
(define (check-record name actual expected)
  (if (not actual)
      (say "FAIL " name ": no record stored")
      (for-each (lambda (field a e)
                  (if (real? e)
                      (check-near (string-append name " " field) a e 0.0051)
                      (check (string-append name " " field) a e)))
                '("h_tile" "v_tile" "use_border" "corpus_id" "input_map_id" "output_map_id"
                  "map_weight" "autism" "neighbours" "trys")
                actual expected)))

(define default-record (list 0 0 1 -1 -1 -1 0.5 0.117 30 200))

(define (pixel drawable x y) (vector->list (cadr (gimp-drawable-get-pixel drawable x y))))

(define (fill drawable rgb)
  (gimp-context-set-foreground rgb)
  (gimp-drawable-fill drawable FILL-FOREGROUND))

; Every listed point of the drawable has the colour rgb.
(define (check-colour name drawable points rgb)
  (for-each (lambda (point)
              (check (string-append name " at " (number->string (car point)) ","
                                    (number->string (cadr point)))
                     (pixel drawable (car point) (cadr point)) rgb))
            points))

(define red '(255 0 0))
(define green '(0 255 0))

; A scene of one image with four RGB layers of one size: the target, filled red, a green texture
; source and two grey map layers, with a square selected in the middle.
(define (make-scene)
  (let* ((image (car (gimp-image-new 24 16 RGB)))
         (layer (lambda (name rgb)
                  (let ((l (car (gimp-layer-new image 24 16 RGB-IMAGE name 100
                                                LAYER-MODE-NORMAL))))
                    (gimp-image-insert-layer image l 0 0)
                    (fill l rgb)
                    l)))
         (map-in (layer "map-in" '(128 128 128)))
         (map-out (layer "map-out" '(128 128 128)))
         (source (layer "source" green))
         (target (layer "target" red)))
    (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 8 4 8 8)
    (list image target source map-in map-out)))

(define inside-points '((8 4) (15 11) (12 8)))
(define outside-points '((0 0) (7 4) (16 11) (23 15)))

; A layer inside its image whose selection's bounding box covers it, although none of its own
; pixels is selected: the engine has nothing to fill.
(define (make-empty-target)
  (let* ((image (car (gimp-image-new 32 24 RGB)))
         (small (car (gimp-layer-new image 8 8 RGB-IMAGE "small" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer image small 0 0)
    (gimp-layer-set-offsets small 12 8)
    (fill small red)
    (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 0 4 4)
    (gimp-image-select-rectangle image CHANNEL-OP-ADD 28 20 4 4)
    (list image small)))

(define empty-target-message
  ": The output layer is empty. Does any selection have visible pixels in the active layer?")

; Calls the control panel, or the engine, with every argument given.
(define (controls mode image drawable record)
  (try (lambda () (apply plug-in-texloom-controls (append (list mode image drawable)
                                                          (record-arguments record))))))
(define (engine mode image drawable record)
  (try (lambda () (apply plug-in-texloom (append (list mode image drawable)
                                                 (record-arguments record))))))

; The argument order of both procedures: vtile before htile, unlike the record.
(define (record-arguments record)
  (list (list-ref record 1) (list-ref record 0) (list-ref record 2) (list-ref record 3)
        (list-ref record 4) (list-ref record 5) (list-ref record 6) (list-ref record 7)
        (list-ref record 8) (list-ref record 9)))
