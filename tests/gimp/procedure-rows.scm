; Every procedure as GIMP 2.10 registers it is its shared row (procedure-rows prints the rows
; into texloom-procedure-rows): its documentation and attribution, and each argument's type,
; name and description as 2.10 writes them; and a filter's numbers and choices refuse a value
; past the row's range in the row's words.

; " all around (0), the sides only (1)"
(define (listed texts i)
  (if (null? texts)
      ""
      (string-append (if (= i 0) " " ", ") (car texts) " (" (number->string i) ")"
                     (listed (cdr texts) (+ i 1)))))

(define (described kind blurb helps gimp2-none)
  (cond ((string=? kind "toggle") (string-append blurb " (0, 1)"))
        ((string=? kind "choice") (string-append blurb " {" (listed helps 0) " }"))
        ((and (string=? kind "drawable") gimp2-none) (string-append blurb ", -1 for none"))
        (else blurb)))

; GIMP_PDB_FLOAT and GIMP_PDB_INT32: whole numbers, toggles, choices and drawable ids are INT32.
(define (pdb-type kind) (if (string=? kind "real") 3 0))

(define (passed arguments) (filter-list (lambda (a) (not (list-ref a 9))) arguments))
(define (filter-list keep? items)
  (cond ((null? items) '())
        ((keep? (car items)) (cons (car items) (filter-list keep? (cdr items))))
        (else (filter-list keep? (cdr items)))))

(define (check-argument proc index expected-type expected-name expected-description)
  (let ((arg (gimp-procedural-db-proc-arg proc index)))
    (check-equal (string-append proc " argument " (number->string index) " type") expected-type
                 (car arg))
    (check-equal (string-append proc " argument " (number->string index) " name") expected-name
                 (cadr arg))
    (check-equal (string-append proc " argument " (number->string index) " description")
                 expected-description (caddr arg))))

(define (check-procedure row)
  (let* ((proc (car row)) (arguments (passed (list-ref row 5)))
         (info (gimp-procedural-db-proc-info proc)))
    (check-equal (string-append proc " blurb") (cadr row) (car info))
    (check-equal (string-append proc " help") (caddr row) (cadr info))
    (check-equal (string-append proc " author") "The texloom developers" (list-ref info 2))
    (check-equal (string-append proc " copyright") "Copyright the texloom developers"
                 (list-ref info 3))
    (check-equal (string-append proc " arguments") (+ 3 (length arguments)) (list-ref info 6))
    (check-equal (string-append proc " return values") (if (list-ref row 4) 1 0)
                 (list-ref info 7))
    ; GIMP writes every name with '-', also those the engine registers with '_'.
    (check-argument proc 0 0 "run-mode"
                    (string-append "The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), "
                                   "RUN-WITH-LAST-VALS (2) }"))
    (check-argument proc 1 13 "image" "Input image")
    (check-argument proc 2 16 "drawable" "Input drawable")
    (let loop ((rest arguments) (index 3))
      (if (pair? rest)
          (let ((a (car rest)))
            (check-argument proc index (pdb-type (car a)) (cadr a)
                            (described (car a) (caddr a) (list-ref a 7) (list-ref a 8)))
            (loop (cdr rest) (+ index 1)))))))

; "0 (random), 1 (inwards from the edge) or 2 (outwards from the centre)"
(define (choices-text labels i)
  (string-append (number->string i) " (" (car labels) ")"
                 (cond ((null? (cdr labels)) "")
                       ((null? (cddr labels)) " or ")
                       (else ", "))
                 (if (null? (cdr labels)) "" (choices-text (cdr labels) (+ i 1)))))

; Each whole-number setting of a filter one past its upper end, the others at their defaults.
(define (check-ranges row image layer)
  (let ((proc (car row)) (arguments (list-ref row 5)))
    (for-each
     (lambda (a)
       (let* ((kind (car a)) (name (cadr a)) (upper (list-ref a 4)) (bad (+ upper 1))
              (values (map (lambda (b) (if (eq? b a) bad (list-ref b 5))) arguments)))
         (if (or (string=? kind "number") (string=? kind "choice"))
             (check-fails-with
              (string-append proc " " name " past its range")
              (string-append name " must be "
                             (if (string=? kind "number")
                                 (string-append (number->string (list-ref a 3)) " to "
                                                (number->string upper))
                                 (choices-text (list-ref a 6) 0))
                             ", not " (number->string bad) ".")
              (lambda ()
                (apply (eval (string->symbol proc)) RUN-NONINTERACTIVE image layer values))))))
     arguments)))

(check-equal "the rows name the six procedures"
             '("plug-in-texloom" "plug-in-texloom-controls" "plug-in-texloom-heal-selection"
               "plug-in-texloom-uncrop" "plug-in-texloom-render-texture"
               "plug-in-texloom-make-seamless")
             (map car texloom-procedure-rows))
(for-each check-procedure texloom-procedure-rows)
(let* ((made (patterned-image 30 20 RGB-IMAGE)) (image (car made)) (layer (cadr made)))
  (for-each (lambda (row) (if (not (list-ref row 3)) (check-ranges row image layer)))
            texloom-procedure-rows)
  (gimp-image-delete image))
(checks-done)
