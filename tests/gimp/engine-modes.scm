; "plug-in-texloom" in the interactive and last-values modes, which read the record stored under
; the procedure's own name and ignore the argument list.

(define (int32-bytes n)
  (let ((u (if (< n 0) (+ n 4294967296) n)))
    (list (modulo u 256) (modulo (quotient u 256) 256) (modulo (quotient u 65536) 256)
          (quotient u 16777216))))

(define double-0.5 '(0 0 0 0 0 0 224 63))
(define double-0.117 '(193 202 161 69 182 243 189 63))

; The 48 bytes of a settings record, in this machine's (little-endian) byte order.
(define (record-bytes h-tile v-tile use-border corpus in-map out-map neighbours trys)
  (append (int32-bytes h-tile) (int32-bytes v-tile) (int32-bytes use-border)
          (int32-bytes corpus) (int32-bytes in-map) (int32-bytes out-map)
          double-0.5 double-0.117 (int32-bytes neighbours) (int32-bytes trys)))

(define (store-block bytes)
  (gimp-procedural-db-set-data "plug-in-texloom" (length bytes) (list->vector bytes)))

(define (take items n)
  (if (= n 0) '() (cons (car items) (take (cdr items) (- n 1)))))

(let* ((made (image-with-layer 12 12 RGB-IMAGE))
       (image (car made))
       (target (cadr made))
       (gray-layer (cadr (image-with-layer 12 12 GRAY-IMAGE)))
       ; A list that would be refused if these modes read it.
       (bogus (with-args (texloom-args image target 99999) (list arg-trys -5)))
       (last-values (with-args bogus (list arg-run-mode RUN-WITH-LAST-VALS)))
       (interactive (with-args bogus (list arg-run-mode RUN-INTERACTIVE)))
       (refused-trys (string-append engine-failure
                                    "The search thoroughness (trys) must not be negative.")))
  (paint-varied target)
  (select-rectangle image 3 3 6 6)

  ; Nothing stored: the defaults, with the target as its own texture source.
  (check-succeeds "last values without a record" (texloom-thunk last-values))
  (check-succeeds "interactive without a record" (texloom-thunk interactive))

  ; A record is used only when it has exactly the record's size.
  (let ((negative-trys (record-bytes 0 0 1 -1 -1 -1 30 -1)))
    (store-block (append negative-trys '(0)))
    (check-succeeds "a longer block is ignored" (texloom-thunk last-values))
    (store-block (take negative-trys 47))
    (check-succeeds "a shorter block is ignored" (texloom-thunk last-values))
    (store-block negative-trys)
    (check-refused "last values read the stored record" refused-trys target
                   (texloom-thunk last-values))
    (check-refused "interactive mode reads the stored record" refused-trys target
                   (texloom-thunk interactive)))

  ; A stored texture source is taken by its id; -1 stands for the target.
  (store-block (record-bytes 0 0 1 gray-layer -1 -1 30 200))
  (check-refused "a stored texture source is used as it stands"
                 (string-append engine-failure "The input texture and output image must have the same number of color channels.")
                 target (texloom-thunk last-values))
  (store-block (record-bytes 1 1 1 -1 -1 -1 100 10))
  (check-succeeds "a stored -1 texture source is the target" (texloom-thunk last-values)))

(checks-done)
