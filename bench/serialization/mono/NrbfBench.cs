// BinaryFormatter's time on a benchmark scenario: it first reads the file we wrote (so both
// sides time the same graph), then serializes and deserializes it in memory, `rounds` times.
// Usage: NrbfBench.exe FILE ROUNDS [WARMUP_FILE]. The JIT is warmed by two rounds first, on
// WARMUP_FILE when given (a small file, so that timing a large one needs no large warm-up).
// Prints "write_ms X", "read_ms Y" (medians of the timed rounds) and "bytes N".
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class NrbfBench {
    static double Median(List<double> values) {
        values.Sort();
        int n = values.Count;
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    static object Load(BinaryFormatter formatter, string path) {
        using (var file = File.OpenRead(path)) return formatter.Deserialize(file);
    }

    // One write and one read of `graph`; returns their times in ms and the stream's size.
    static double[] Round(BinaryFormatter formatter, object graph) {
        var watch = Stopwatch.StartNew();
        var stream = new MemoryStream();
        formatter.Serialize(stream, graph);
        byte[] bytes = stream.ToArray();
        double write = watch.Elapsed.TotalMilliseconds;
        watch.Restart();
        object back = formatter.Deserialize(new MemoryStream(bytes));
        double read = watch.Elapsed.TotalMilliseconds;
        GC.KeepAlive(back);
        return new double[] { write, read, bytes.Length };
    }

    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        object graph = Load(formatter, args[0]);
        if (!(graph is Rovanter.Scenario)) { Console.Error.WriteLine("not a scenario"); return 1; }
        int rounds = args.Length > 1 ? int.Parse(args[1]) : 10;
        object warm = args.Length > 2 ? Load(formatter, args[2]) : graph;
        for (int i = 0; i < 2; ++i) Round(formatter, warm);
        var writes = new List<double>();
        var reads = new List<double>();
        double size = 0;
        for (int i = 0; i < rounds; ++i) {
            double[] r = Round(formatter, graph);
            writes.Add(r[0]);
            reads.Add(r[1]);
            size = r[2];
        }
        var c = System.Globalization.CultureInfo.InvariantCulture;
        Console.WriteLine("write_ms " + Median(writes).ToString(c));
        Console.WriteLine("read_ms " + Median(reads).ToString(c));
        Console.WriteLine("bytes " + size.ToString(c));
        return 0;
    }
}
