; A long session: 100 calls of plug-in-texloom on a 512 x 512 layer in one GIMP, with GIMP's
; resident size read every ten calls. The undo history is cleared before each reading, so
; that what it rightly keeps does not count; what stays after that is a leak.
(define session-image (car (gimp-image-new 512 512 RGB)))
(define session-layer (car (gimp-layer-new session-image 512 512 RGB-IMAGE "texture" 100
                                           LAYER-MODE-NORMAL)))
(gimp-image-insert-layer session-image session-layer 0 0)
(plug-in-plasma RUN-NONINTERACTIVE session-image session-layer 7 3.0)
(gimp-image-select-rectangle session-image CHANNEL-OP-REPLACE 240 240 24 24)

(define (host-rss) (car (plug-in-texloom-host-rss RUN-NONINTERACTIVE)))

(define (synthesize-once)
  (try-call (lambda ()
              (plug-in-texloom RUN-NONINTERACTIVE session-image session-layer 0 0 1
                               session-layer -1 -1 0.5 0.117 16 50))))

; Runs the calls; returns the readings, the first one first.
(define (run-session)
  (let loop ((i 1) (readings '()) (failures 0))
    (if (> i session-calls)
        (begin (check-equal "every call succeeds" 0 failures) (reverse readings))
        (let ((ok (car (synthesize-once))))
          (if (= 0 (modulo i 10))
              (begin (gimp-image-undo-disable session-image)
                     (gimp-image-undo-enable session-image)))
          (loop (+ i 1)
                (if (= 0 (modulo i 10)) (cons (host-rss) readings) readings)
                (if ok failures (+ failures 1)))))))

(define session-readings (run-session))
(harness-report "GIMP's resident size every ten calls (KB): " (->string session-readings))
