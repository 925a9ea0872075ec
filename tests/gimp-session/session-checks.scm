; After the first thirty calls GIMP has settled: from then on it may not grow by more than
; session-growth-limit kilobytes, so that a leak of some 60 KB a call shows.
(let ((settled (list-ref session-readings 2))
      (final (car (reverse session-readings))))
  (check "GIMP does not keep growing" (< (- final settled) session-growth-limit)
         "from " settled " KB after 30 calls to " final " KB after " session-calls))
(checks-done)
