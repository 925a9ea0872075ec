; Runs the checks that follow with the pixel method, the filters' other method.
(set! filter-method 0)
