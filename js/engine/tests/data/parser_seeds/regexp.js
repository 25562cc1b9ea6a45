x = a / b / c
x = /ab+c/gi
y = /[/]/
