;; The host's hatch patterns: line families of angle, base x,y, offset dx,dy
;; and dashes, in drawing units of a pattern scale of 1.
*SOLID, Solid fill
45, 0,0, 0,.125
*ANSI31, Iron, brick, stone masonry
45, 0,0, 0,.125
*ANSI32, Steel
45, 0,0, 0,.375
45, .176776695,0, 0,.375
*ANSI33, Bronze, brass, copper
45, 0,0, 0,.25
45, .176776695,0, 0,.25, .125,-.0625
*ANSI37, Lead, zinc, magnesium, sound and heat insulation
45, 0,0, 0,.125
135, 0,0, 0,.125
*LINE, Parallel horizontal lines
0, 0,0, 0,.125
*NET, Horizontal and vertical grid
0, 0,0, 0,.125
90, 0,0, 0,.125
*NET3, Grid of lines at 0, 60 and 120 degrees
0, 0,0, 0,.125
60, 0,0, 0,.125
120, 0,0, 0,.125
*DASH, Dashed lines
0, 0,0, .125,.125, .125,-.125
*DOTS, A series of dots
0, 0,0, .03125,.0625, 0,-.0625
*EARTH, Earth
0, 0,0, .25,.25, .25,-.25
0, 0,.09375, .25,.25, .25,-.25
0, 0,.1875, .25,.25, .25,-.25
90, .03125,.21875, .25,.25, .25,-.25
90, .125,.21875, .25,.25, .25,-.25
90, .21875,.21875, .25,.25, .25,-.25
*GRAVEL, Gravel
45, 0,0, 0,.25, .0625,-.1875
135, 0,0, 0,.25, .0625,-.1875
