x = new new F()(); y = new a.b(1)(2); delete a.b; typeof void a
