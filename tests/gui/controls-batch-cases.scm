; The control panel without its dialog: the last-values and non-interactive modes, and failures
; that reach the caller. A fresh profile: nothing is stored when this starts.

(define scene (make-scene))
(define image (list-ref scene 0))
(define target (list-ref scene 1))
(define source (list-ref scene 2))

; Arguments that would fail in the engine, to show when a mode ignores them.
(define ignored-arguments (list 0 0 1 424242 -1 -1 0.5 0.117 30 200))

(define (last-values) (controls RUN-WITH-LAST-VALS image target ignored-arguments))

; Nothing stored: the defaults, with the target as its own texture source; nothing is stored.
(let ((outcome (last-values)))
  (check "last values, none stored: succeeds" (failure-text outcome) "no failure")
  (check "last values, none stored: stores nothing" (stored-bytes) #f))

(store-record (list 0 0 2 source -1 -1 0.5 0.117 30 200))
(let* ((before (stored-bytes))
       (outcome (last-values)))
  (check "last values: succeeds" (failure-text outcome) "no failure")
  (check-colour "last values: synthesized" target inside-points green)
  (check-colour "last values: outside the selection" target outside-points red)
  (check "last values: record unchanged" (stored-bytes) before))

; A stored block of another size is not a settings record, even when it starts like one: the
; defaults run. Read as a record, its context 99 would fail in the engine.
(define foreign-record (vector->list (record-bytes (list 0 0 99 source -1 -1 0.5 0.117 30 200))))
(for-each
  (lambda (block)
    (let ((name (string-append "last values, " (number->string (length block)) " bytes stored")))
      (fill target red)
      (store-bytes (list->vector block))
      (check (string-append name ": defaults run") (failure-text (last-values)) "no failure")
      (check-colour (string-append name ": own texture") target inside-points red)))
  (list (let take ((bytes foreign-record) (n 12))
          (if (= n 0) '() (cons (car bytes) (take (cdr bytes) (- n 1)))))
        (append foreign-record '(0 0 0 0))))

; Non-interactive: the call's own arguments go to the engine and nothing is stored.
(store-record default-record)
(fill target red)
(let* ((before (stored-bytes))
       (outcome (controls RUN-NONINTERACTIVE image target
                          (list 1 0 2 source -1 -1 0.5 0.117 30 200))))
  (check "non-interactive: succeeds" (failure-text outcome) "no failure")
  (check-colour "non-interactive: synthesized" target inside-points green)
  (check "non-interactive: record unchanged" (stored-bytes) before))

; Arguments the engine refuses, -1 as texture source included, reach it unchanged: the control
; panel fails with the engine's own message.
(for-each
  (lambda (refused)
    (let* ((name (string-append "non-interactive, " (car refused)))
           (arguments (cadr refused))
           (from-controls (failure-text (controls RUN-NONINTERACTIVE image target arguments)))
           (from-engine (failure-text (engine RUN-NONINTERACTIVE image target arguments))))
      (check (string-append name ": the engine refuses it") (string=? from-engine "no failure")
             #f)
      (check (string-append name ": the engine's message") from-controls from-engine)))
  (list (list "corpus -1" (list 0 0 1 -1 -1 -1 0.5 0.117 30 200))
        (list "negative neighbourhood" (list 0 0 1 source -1 -1 0.5 0.117 -5 200))))

(let* ((empty (make-empty-target))
       (outcome (controls RUN-NONINTERACTIVE (car empty) (cadr empty)
                          (list 0 0 1 (cadr empty) -1 -1 0.5 0.117 30 200))))
  (check "engine failure: the engine's message" (failure-text outcome) empty-target-message))

; A run mode that does not exist fails at once, without a message, running nothing.
(fill target red)
(let* ((before (stored-bytes))
       (outcome (controls 3 image target (list 0 0 1 source -1 -1 0.5 0.117 30 200))))
  (check "unknown run mode: fails without a message" (failure-text outcome) "")
  (check-colour "unknown run mode: layer untouched" target inside-points red)
  (check "unknown run mode: record unchanged" (stored-bytes) before))

(finish)
