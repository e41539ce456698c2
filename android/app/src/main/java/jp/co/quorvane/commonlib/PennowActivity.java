package jp.co.quorvane.commonlib;

/** The launcher activity: the game itself, everything it needs in its bases. */
public class PennowActivity extends AdActivity {}
