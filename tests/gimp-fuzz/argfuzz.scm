; Calls the project's procedures a few hundred times with random arguments through the
; fuzzing plug-in, which checks every call itself; its verdict is one check here.
(define (argfuzz-run seed calls procedures interactive)
  (let ((outcome (try-call (lambda ()
                             (plug-in-texloom-argfuzz RUN-NONINTERACTIVE seed calls
                                                      procedures interactive)))))
    (check "random arguments break no promise" (car outcome) (cdr outcome))))

(argfuzz-run 1198472 argfuzz-calls argfuzz-procedures argfuzz-interactive)
(checks-done)
