L:{ break L; contin
swiL: while\u000007ff» (a0407f (a007ff (a0407f (a0b
ile (1) tcile