; The demonstration run by scripts/demo: three everyday jobs for "plug-in-texloom" on GIMP's own
; patterns, then the filters of texloom-filters doing such jobs in one call each. Expects
; demo-out (the output folder) and demo-patterns (GIMP's pattern folder).

(define (in-out name) (string-append demo-out "/" name))

(define (save-png image name)
  (let* ((copy (car (gimp-image-duplicate image)))
         (layer (car (gimp-image-flatten copy))))
    (file-png-save-defaults RUN-NONINTERACTIVE copy layer (in-out name) (in-out name))
    (gimp-image-delete copy)
    (gimp-message (string-append "demo: wrote " (in-out name)))))

(define (load-pattern name)
  (let ((path (string-append demo-patterns "/" name)))
    (car (gimp-file-load RUN-NONINTERACTIVE path path))))

(define (only-layer image) (car (gimp-image-get-active-drawable image)))

; A new image of width x height holding copies of image side by side.
(define (tiled image width height)
  (car (plug-in-tile RUN-NONINTERACTIVE image (only-layer image) width height TRUE)))

; The engine's call with its defaults, changed as asked.
(define (texloom image drawable corpus htile vtile context)
  (plug-in-texloom RUN-NONINTERACTIVE image drawable vtile htile context corpus -1 -1 0.5 0.117 30
                   200))

; 1. A piece cut out of a pattern, off its period, does not tile; made tileable it does.
(let* ((piece (tiled (load-pattern "Wood/walnut.pat") 300 300)))
  (gimp-image-crop piece 120 100 17 9)
  (save-png (tiled piece 240 200) "tileable-before-2x2.png")
  (texloom piece (only-layer piece) (only-layer piece) 1 1 0)
  (save-png piece "tileable.png")
  (save-png (tiled piece 240 200) "tileable-after-2x2.png"))

; 2. A texture four times the size of the small sample it comes from.
(let* ((sample (load-pattern "Food/java.pat"))
       (image (car (gimp-image-new 256 192 RGB)))
       (layer (car (gimp-layer-new image 256 192 RGB-IMAGE "texture" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 0)
  (save-png sample "render-sample.png")
  (texloom image layer (only-layer sample) 0 0 0)
  (save-png image "render-larger.png"))

; 3. A feature removed: the hole is filled from a band around it, taken from a copy of the
; image whose selection is that band.
(let* ((image (tiled (load-pattern "Stone/cracked.pat") 240 180))
       (layer (only-layer image)))
  (gimp-context-set-foreground '(200 30 40))
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 90 55 70 60)
  (gimp-drawable-edit-fill layer FILL-FOREGROUND)
  (gimp-selection-none image)
  (save-png image "remove-before.png")
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 88 53 74 64)
  (let* ((source (car (gimp-image-duplicate image)))
         (hole (car (gimp-selection-save image))))
    (gimp-selection-grow source 24)
    (gimp-image-select-ellipse source CHANNEL-OP-SUBTRACT 88 53 74 64)
    (texloom image layer (only-layer source) 0 0 1)
    (gimp-image-delete source)
    (gimp-selection-none image)
    (gimp-image-remove-channel image hole)
    (save-png image "remove-after.png")))

; 4. The filters do such jobs in one call each: the same feature removed with Heal Selection,
; which by default takes its texture from the whole layer, the image uncropped, and a texture
; rendered from the selection.
(let* ((image (tiled (load-pattern "Stone/cracked.pat") 240 180))
       (layer (only-layer image)))
  (gimp-context-set-foreground '(200 30 40))
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 90 55 70 60)
  (gimp-drawable-edit-fill layer FILL-FOREGROUND)
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 88 53 74 64)
  (plug-in-texloom-heal-selection RUN-NONINTERACTIVE image layer 50 3 0 1)
  (gimp-selection-none image)
  (save-png image "heal-selection.png"))

(let* ((image (tiled (load-pattern "Wood/walnut.pat") 200 150)))
  (save-png image "uncrop-before.png")
  (plug-in-texloom-uncrop RUN-NONINTERACTIVE image (only-layer image) 25 1)
  (save-png image "uncrop-after.png"))

(let* ((image (load-pattern "Food/java.pat")))
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 8 8 48 40)
  (save-png (car (plug-in-texloom-render-texture RUN-NONINTERACTIVE image (only-layer image) 256
                                                 192 TRUE 1))
            "render-texture-tileable.png"))
