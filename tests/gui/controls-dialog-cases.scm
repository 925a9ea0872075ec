; The control panel in interactive mode: each call opens the dialog, which
; controls-dialog-test.sh drives with the steps of controls-dialog-steps.sh, in the same order
; and under the same names.

(define scene (make-scene))
(define image (list-ref scene 0))
(define target (list-ref scene 1))
(define source (list-ref scene 2))
(define map-in (list-ref scene 3))
(define map-out (list-ref scene 4))

(define (interactive drawable-image drawable)
  (controls RUN-INTERACTIVE drawable-image drawable default-record))

; defaults: nothing stored yet. The steps move each slider of the Tweaks page one step up, which
; shows where it started, and press OK. The target is its own texture source.
(let ((outcome (interactive image target)))
  (check-equal "defaults: OK succeeds" "no failure" (failure-text outcome))
  (check-record "defaults: stored" (list 0 0 1 -1 -1 -1 0.5 0.13 31 201) (stored-record)))

; other-layer: the texture source left at the drawable itself follows the control panel to
; another layer: opened on the grey input map, OK fills its selection from itself, not from the
; red target.
(let ((outcome (interactive image map-in)))
  (check-equal "other-layer: OK succeeds" "no failure" (failure-text outcome))
  (check-equal "other-layer: corpus still stored as -1" -1 (list-ref (stored-record) 3))
  (check-colour "other-layer: own texture" map-in inside-points grey))

; stored: a record naming another layer as texture source and both maps opens on context 5 with
; texture transfer ticked; the steps move the context one entry down and the map importance one
; step up, and press OK. The source's green fills the selection.
(store-record (list 0 0 5 source map-in map-out 0.5 0.117 30 200))
(let ((outcome (interactive image target)))
  (check-equal "stored: OK succeeds" "no failure" (failure-text outcome))
  (check-record "stored: stored" (list 0 0 6 source map-in map-out 0.51 0.117 30 200)
                (stored-record))
  (check-colour "stored: synthesized" target inside-points green)
  (check-colour "stored: outside the selection" target outside-points red))

; unticked: the steps untick "Use texture transfer" and press OK: both maps become -1, in the
; stored record and for the engine, which still synthesizes.
(fill target red)
(let ((outcome (interactive image target)))
  (check-equal "unticked: OK succeeds" "no failure" (failure-text outcome))
  (check-record "unticked: stored" (list 0 0 6 source -1 -1 0.51 0.117 30 200) (stored-record))
  (check-colour "unticked: synthesized" target inside-points green))

; cancel and close: the steps change the context, then press Cancel, or close the window as a
; window manager does. Nothing runs and nothing is stored.
(for-each
  (lambda (name)
    (fill target red)
    (let* ((before (stored-bytes))
           (outcome (interactive image target)))
      (check-equal (string-append name ": fails without a message") "" (failure-text outcome))
      (check-equal (string-append name ": record unchanged") before (stored-bytes))
      (check-colour (string-append name ": layer untouched") target inside-points red)))
  '("cancel" "close"))

; engine-fails: OK on a layer with nothing to fill. The control panel returns the engine's own
; status and message, and has stored the confirmed settings before the engine ran.
(let* ((empty (make-empty-target))
       (outcome (interactive (car empty) (cadr empty))))
  (check-equal "engine-fails: the engine's message" empty-target-message (failure-text outcome))
  (check-record "engine-fails: stored" (list 0 0 6 source -1 -1 0.51 0.117 30 200)
                (stored-record)))

(checks-done)
