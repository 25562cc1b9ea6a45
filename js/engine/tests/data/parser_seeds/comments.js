a <!-- comment
b /* block
 */ c // line
