@rem pgnuplot: the pipe front end that nibunhou-plot starts. The arguments (such as -persist)
@rem and the standard input, which holds the plot commands, go on to gnuplot.exe unchanged.
@gnuplot.exe %*
