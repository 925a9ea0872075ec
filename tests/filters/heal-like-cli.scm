; Writes what heal-like-cli-test.sh compares with texloom-cli: a layer of seeded plasma, whose
; texture differs everywhere, and its hole as PNG files, and the layer healed with Heal Selection
; from the whole layer and from a band of 12 pixels all around. heal-like-cli-folder names the
; folder.

(define (heal-like-cli-file name) (string-append heal-like-cli-folder name))

(define (save-layer image layer name)
  (file-png-save2 RUN-NONINTERACTIVE image layer (heal-like-cli-file name) name 0 9 0 0 0 0 0 0
                  0))

(let* ((made (image-with-layer 160 120 RGB-IMAGE))
       (image (car made))
       (layer (cadr made))
       (hole '(60 50 30 24)))
  (plug-in-plasma RUN-NONINTERACTIVE image layer 7 2.5)
  (save-layer image layer "layer.png")
  ; The hole as texloom-cli's mask: white in a black layer of the same size.
  (let* ((mask-image (car (gimp-image-new 160 120 GRAY)))
         (mask (car (gimp-layer-new mask-image 160 120 GRAY-IMAGE "hole" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer mask-image mask 0 0)
    (gimp-context-set-background '(0 0 0))
    (gimp-drawable-fill mask FILL-BACKGROUND)
    (select-layer-rect mask-image mask CHANNEL-OP-REPLACE hole)
    (gimp-context-set-foreground '(255 255 255))
    (gimp-drawable-edit-fill mask FILL-FOREGROUND)
    (gimp-selection-none mask-image)
    (save-layer mask-image mask "hole.png")
    (gimp-image-delete mask-image))
  (for-each
   (lambda (case)
     (let* ((copy (car (gimp-image-duplicate image)))
            (copy-layer (car (gimp-image-get-active-layer copy))))
       (select-layer-rect copy copy-layer CHANNEL-OP-REPLACE hole)
       (when (check-succeeds (string-append "heal from the " (car case))
                             (lambda ()
                               (apply plug-in-texloom-heal-selection RUN-NONINTERACTIVE copy
                                      copy-layer (append (cadr case) (list 1)))))
         (gimp-selection-none copy)
         (save-layer copy copy-layer (string-append "gimp-" (car case) ".png")))
       (gimp-image-delete copy)))
   (list (list "whole" (list 50 3 0)) (list "band" (list 12 0 0))))
  (gimp-image-delete image))
