; Checks for texloom's tests in GIMP's Script-Fu, loaded by gimp-harness.sh before the test
; scripts. A failed check prints "FAIL: <name>: <details>"; (checks-done) prints the marker
; that the harness waits for, so that a script which stops early fails.

(define harness-check-count 0)
(define harness-fail-count 0)

(define (harness-report . parts)
  (gimp-message (apply string-append parts)))

(define (->string value)
  (cond ((string? value) value)
        ((number? value) (number->string value))
        ((symbol? value) (symbol->string value))
        ((eq? value #t) "#t")
        ((eq? value #f) "#f")
        ((null? value) "()")
        ((pair? value) (string-append "(" (->string (car value))
                                      (apply string-append
                                             (map (lambda (v) (string-append " " (->string v)))
                                                  (cdr value)))
                                      ")"))
        ((vector? value) (->string (vector->list value)))
        (else "?")))

(define (check name ok . details)
  (set! harness-check-count (+ harness-check-count 1))
  (if (not ok)
      (begin
        (set! harness-fail-count (+ harness-fail-count 1))
        (harness-report "FAIL: " name ": " (apply string-append (map ->string details))))))

(define (check-equal name expected actual)
  (check name (equal? expected actual) "expected " expected ", got " actual))

(define (checks-done)
  (harness-report "TEXLOOM-CHECKS-DONE " (number->string harness-check-count) " checks, "
                  (number->string harness-fail-count) " failed"))

; Runs thunk and returns (#t . its result), or (#f . the error message) when it raises an
; error, as a failed procedure call does. The hook is set only around the call, so that an
; error elsewhere still stops the script.
(define (try-call thunk)
  (let* ((saved *error-hook*)
         (message #f)
         (result (catch 'harness-caught
                        (begin
                          (set! *error-hook*
                                (lambda args
                                  (set! message (if (pair? args) (->string (car args)) "error"))
                                  (set! *error-hook* saved)
                                  (apply throw args)))
                          (thunk)))))
    (set! *error-hook* saved)
    (if message (cons #f message) (cons #t result))))

(define (string-ends-with? text suffix)
  (let ((n (string-length text)) (m (string-length suffix)))
    (and (>= n m) (string=? (substring text (- n m) n) suffix))))

; Checks that thunk fails with an error message ending in expected.
(define (check-fails-with name expected thunk)
  (let ((outcome (try-call thunk)))
    (check name (and (not (car outcome)) (string-ends-with? (cdr outcome) expected))
           "expected the failure \"" expected "\", got "
           (if (car outcome) "success" (string-append "\"" (cdr outcome) "\"")))))

(define (check-succeeds name thunk)
  (let ((outcome (try-call thunk)))
    (check name (car outcome) "failed with \"" (if (car outcome) "" (cdr outcome)) "\"")
    (car outcome)))

; Every pixel of a drawable, row by row, each as a list of channel values.
(define (drawable-pixels drawable)
  (let ((w (car (gimp-drawable-width drawable)))
        (h (car (gimp-drawable-height drawable))))
    (let loop ((i (- (* w h) 1)) (acc '()))
      (if (< i 0)
          acc
          (loop (- i 1)
                (cons (vector->list (cadr (gimp-drawable-get-pixel drawable (modulo i w)
                                                                   (quotient i w))))
                      acc))))))

; Sets every pixel of a drawable to (paint x y), a list of channel values.
(define (paint-drawable drawable paint)
  (let ((w (car (gimp-drawable-width drawable)))
        (h (car (gimp-drawable-height drawable))))
    (do ((y 0 (+ y 1))) ((= y h))
      (do ((x 0 (+ x 1))) ((= x w))
        (let ((pixel (list->vector (paint x y))))
          (gimp-drawable-set-pixel drawable x y (vector-length pixel) pixel))))
    (gimp-drawable-update drawable 0 0 w h)))
