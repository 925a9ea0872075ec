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
  (check-equal "last values, none stored: succeeds" "no failure" (failure-text outcome))
  (check-equal "last values, none stored: stores nothing" #f (stored-bytes)))

(store-record (list 0 0 2 source -1 -1 0.5 0.117 30 200))
(let* ((before (stored-bytes))
       (outcome (last-values)))
  (check-equal "last values: succeeds" "no failure" (failure-text outcome))
  (check-colour "last values: synthesized" target inside-points green)
  (check-colour "last values: outside the selection" target outside-points red)
  (check-equal "last values: record unchanged" before (stored-bytes)))

; A stored block of another size is not a settings record, even when it starts like one: the
; defaults run. Read as a record, its context 99 would fail in the engine.
(define foreign-record (vector->list (record-bytes (list 0 0 99 source -1 -1 0.5 0.117 30 200))))
(for-each
  (lambda (block)
    (let ((name (string-append "last values, " (->string (length block)) " bytes stored")))
      (fill target red)
      (store-bytes (list->vector block))
      (check-equal (string-append name ": defaults run") "no failure" (failure-text (last-values)))
      (check-colour (string-append name ": own texture") target inside-points red)))
  (list (take foreign-record 12) (append foreign-record '(0 0 0 0))))

; Non-interactive: the call's own arguments go to the engine and nothing is stored.
(store-record default-record)
(fill target red)
(let* ((before (stored-bytes))
       (outcome (controls RUN-NONINTERACTIVE image target
                          (list 1 0 2 source -1 -1 0.5 0.117 30 200))))
  (check-equal "non-interactive: succeeds" "no failure" (failure-text outcome))
  (check-colour "non-interactive: synthesized" target inside-points green)
  (check-equal "non-interactive: record unchanged" before (stored-bytes)))

; Arguments the engine refuses, -1 as texture source included, reach it unchanged: the control
; panel fails with the engine's own message.
(for-each
  (lambda (refused)
    (let* ((name (string-append "non-interactive, " (car refused)))
           (record (cadr refused))
           (from-controls (failure-text (controls RUN-NONINTERACTIVE image target record)))
           (from-engine (failure-text (engine RUN-NONINTERACTIVE image target record))))
      (check (string-append name ": the engine refuses it")
             (not (string=? from-engine "no failure")))
      (check-equal (string-append name ": the engine's message") from-engine from-controls)))
  (list (list "corpus -1" (list 0 0 1 -1 -1 -1 0.5 0.117 30 200))
        (list "negative neighbourhood" (list 0 0 1 source -1 -1 0.5 0.117 -5 200))))

(let* ((empty (make-empty-target))
       (outcome (controls RUN-NONINTERACTIVE (car empty) (cadr empty)
                          (list 0 0 1 (cadr empty) -1 -1 0.5 0.117 30 200))))
  (check-equal "engine failure: the engine's message" empty-target-message
               (failure-text outcome)))

; A run mode that does not exist fails at once, without a message, running nothing.
(fill target red)
(let* ((before (stored-bytes))
       (outcome (controls 3 image target (list 0 0 1 source -1 -1 0.5 0.117 30 200))))
  (check-equal "unknown run mode: fails without a message" "" (failure-text outcome))
  (check-colour "unknown run mode: layer untouched" target inside-points red)
  (check-equal "unknown run mode: record unchanged" before (stored-bytes)))

; Interactive without a display: the dialog cannot open, so the call fails cleanly (no crash),
; running nothing and storing nothing.
(fill target red)
(let* ((before (stored-bytes))
       (outcome (controls RUN-INTERACTIVE image target default-record)))
  (check-equal "interactive, no display: fails" #f (car outcome))
  (check-colour "interactive, no display: layer untouched" target inside-points red)
  (check-equal "interactive, no display: record unchanged" before (stored-bytes)))

(checks-done)
