; The last-values mode of the filters reads the record stored under each procedure's own name,
; and passes over a record of another size or with a value out of range.

(define (store proc bytes)
  (gimp-procedural-db-set-data proc (length bytes) (list->vector bytes)))

(define (image-size image)
  (list (car (gimp-image-width image)) (car (gimp-image-height image))))

; Uncrops a 30 × 20 layer with the last values and checks the size it grows to.
(define (check-uncrop-last-values name expected-size)
  (let* ((made (patterned-image 30 20 RGB-IMAGE))
         (image (car made)))
    (check-succeeds name
                    (lambda () (plug-in-texloom-uncrop RUN-WITH-LAST-VALS image (cadr made) 99 0)))
    (check-equal name expected-size (image-size image))))

(check-uncrop-last-values "uncrop, nothing stored: 20%" '(42 28))
(store "plug-in-texloom-uncrop" (int32-record 10 filter-method))
(check-uncrop-last-values "uncrop, 10% stored" '(36 24))
(store "plug-in-texloom-uncrop" (int32-record 0 filter-method))
(check-uncrop-last-values "uncrop, a stored 0% is passed over" '(42 28))
(store "plug-in-texloom-uncrop" (int32-record 10 2))
(check-uncrop-last-values "uncrop, a stored method out of range is passed over" '(42 28))
(store "plug-in-texloom-uncrop" (int32-record 10))
(check-uncrop-last-values "uncrop, a record from before the method is passed over" '(42 28))
(store "plug-in-texloom-uncrop" (int32-record 10 10 10))
(check-uncrop-last-values "uncrop, a longer record is passed over" '(42 28))
(store "plug-in-texloom-render-texture" (int32-record 10 filter-method))
(check-uncrop-last-values "uncrop, another filter's record is not read" '(42 28))

; Renders from a 30 × 20 layer with a 9 × 7 selection, with the last values.
(define (check-render-last-values name expected-size)
  (let* ((made (patterned-image 30 20 GRAY-IMAGE))
         (image (car made)))
    (select-rectangle image 2 3 9 7)
    (let ((outcome (try-call (lambda ()
                               (plug-in-texloom-render-texture RUN-WITH-LAST-VALS image
                                                               (cadr made) 1 1 0 0)))))
      (check (string-append name ": succeeds") (car outcome) (cdr outcome))
      (if (car outcome)
          (check-equal name expected-size (image-size (cadr outcome)))))))

(check-render-last-values "render, no record of its size: twice the selection" '(18 14))
(store "plug-in-texloom-render-texture" (int32-record 11 9 1 filter-method))
(check-render-last-values "render, 11 × 9 stored" '(11 9))
